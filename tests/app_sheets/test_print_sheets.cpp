// Print runs against the recording printer layer: printer choice, documents and pages, the
// active printer settings, resolution scaling, roll paper and the fixed-format ending.
#include "app/sheets/print_sheets.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/scripted_dialogs.h"
#include "print/print_units.h"
#include "tests/app_sheets/sheet_fixtures.h"
#include "tests/support/recording_print_backend.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace kivrano {
namespace {

class PrintRunTest : public test::SheetTest {
protected:
    PrintRunTest()
    {
        backend.AddPrinter("Kivrano-PDF", 300);
        backend.AddPrinter("Rolle", 300);
        backend.SetDefaultPrinter("Kivrano-PDF");
        backend.KeepPictures(true);
    }

    void SetSlot(int number, const std::string& name, int resolution = 0, int offset_x = 0,
                 int offset_y = 0, double max_width = 0, int extra_length = 0)
    {
        state.settings.printers[number - 1] = {name,     resolution, offset_x,
                                               offset_y, max_width,  extra_length};
    }

    RecordingPrintBackend backend;
    ScopedPrintBackend scoped_backend{backend};
    ScriptedDialogs dialogs;
    ScopedDialogService scoped_dialogs{dialogs};
};

TEST_F(PrintRunTest, PassportCountOfThreeIsThreePagesOfOneDocument)
{
    SetSlot(1, "Kivrano-PDF");
    AddPhoto("a.bmp", 413, 531, 3);
    AddPhoto("b.bmp", 413, 531, 0);
    AddPhoto("c.bmp", 413, 531, 1);
    backend.AnswerDialog("Kivrano-PDF");
    ASSERT_TRUE(PrintSheets(state));
    ASSERT_EQ(backend.DialogPresets().size(), 1u);  // the dialog opens on slot 1
    EXPECT_EQ(backend.DialogPresets()[0], "Kivrano-PDF");
    EXPECT_EQ(backend.Count("open"), 1);
    EXPECT_EQ(backend.Count("doc"), 1);
    EXPECT_EQ(backend.Count("page"), 4);
    EXPECT_EQ(backend.Count("enddoc"), 1);
    for (const auto& draw : backend.Of("draw")) {
        EXPECT_EQ(draw.picture_width, 1818);
        EXPECT_EQ(draw.picture_height, 1228);
        EXPECT_EQ(draw.width, 1818);
        EXPECT_EQ(draw.x, 0);
    }
    EXPECT_EQ(state.list.entries[0].print_count, 3);  // counts stay outside fixed-format mode
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(PrintRunTest, SpecialFormatPrintsEachCopyAsADocument)
{
    SetSlot(2, "Kivrano-PDF");
    SelectSpecialFormat("Foto 6x4", 600, 400, 2);
    AddPhoto("a.bmp", 600, 400, 3);
    backend.AnswerDialog("Kivrano-PDF");
    ASSERT_TRUE(PrintSheets(state));
    EXPECT_EQ(backend.Count("doc"), 3);
    EXPECT_EQ(backend.Count("page"), 3);
    EXPECT_EQ(backend.Count("enddoc"), 3);
    // The later documents reopen the chosen printer by name, without a dialog.
    const auto opens = backend.Of("open");
    ASSERT_EQ(opens.size(), 3u);
    EXPECT_EQ(opens[0].how, "dialog");
    EXPECT_EQ(opens[1].how, "name");
    EXPECT_EQ(opens[2].printer, "Kivrano-PDF");
}

TEST_F(PrintRunTest, FixedFormatPrintsWithoutADialogReportsAndResetsTheCounts)
{
    SetSlot(1, "Kivrano-PDF");
    SelectSpecialFormat("Foto 6x4", 600, 400, 1);
    state.fixed_format_mode = true;
    AddPhoto("a.bmp", 600, 400, 2);
    AddPhoto("b.bmp", 600, 400, 1);
    int refreshed = 0;
    ASSERT_TRUE(PrintSheets(state, [&] { ++refreshed; }));
    EXPECT_TRUE(backend.DialogPresets().empty());
    EXPECT_EQ(backend.Count("doc"), 1);  // fixed-format prints share one document
    EXPECT_EQ(backend.Count("page"), 3);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, "3 Bilder wurden gedruckt !");
    EXPECT_EQ(dialogs.Messages()[0].type & 0xF0, kMessageIconInformation);
    EXPECT_EQ(state.list.entries[0].print_count, 0);
    EXPECT_EQ(state.list.entries[1].print_count, 0);
    EXPECT_EQ(refreshed, 1);
}

TEST_F(PrintRunTest, ActivePrinterIsTheSlotNamedExactlyLikeTheDevice)
{
    struct Case {
        const char* slot_name;
        const char* chosen;
        ActivePrinter expected;
        int sheet_width;
    };
    const Case cases[] = {
        {"Kivrano-PDF", "Kivrano-PDF", {0, 20, 10}, 1818 + 40},
        {"kivrano-pdf", "Kivrano-PDF", {0, 0, 0}, 1818},  // other capitals do not match
        {"Kivrano-PDF", "Rolle", {0, 0, 0}, 1818},        // the operator chose another printer
    };
    for (const Case& c : cases) {
        RecordingPrintBackend run_backend;
        run_backend.AddPrinter("Kivrano-PDF");
        run_backend.AddPrinter("Rolle");
        run_backend.AnswerDialog(c.chosen);
        ScopedPrintBackend use(run_backend);
        SetSlot(1, c.slot_name, 0, 20, 10);
        state.list.count = 0;
        AddPhoto("a.bmp", 413, 531, 1);
        state.list.active_printer = {1, 2, 3};
        ASSERT_TRUE(PrintSheets(state)) << c.slot_name;
        EXPECT_EQ(state.list.active_printer, c.expected) << c.slot_name << " / " << c.chosen;
        ASSERT_EQ(run_backend.Of("draw").size(), 1u);
        EXPECT_EQ(run_backend.Of("draw")[0].picture_width, c.sheet_width)
            << c.slot_name << " / " << c.chosen;
    }
}

// The sheet stays at 300 pixels per inch in memory and is drawn into a box of its physical size
// at the resolution the printer really prints at: the slot's when it is set and the printer
// takes it, else the printer's own.
TEST_F(PrintRunTest, SheetIsDrawnAtItsPhysicalSizeForEverySlotAndDeviceResolution)
{
    struct Case {
        int device;  // the printer's own resolution
        bool fixed;  // the printer keeps it whatever is asked
        int slot;    // the slot's resolution (0: ask the printer)
        int page;    // the resolution the pages are printed at
    };
    const Case cases[] = {
        {1200, false, 0, 1200},    {1200, false, 300, 300}, {1200, false, 600, 600},
        {1200, false, 1200, 1200}, {300, false, 0, 300},    {600, true, 300, 600},
        {1200, true, 600, 1200},
    };
    for (const Case& c : cases) {
        RecordingPrintBackend run_backend;
        run_backend.AddPrinter("Foto", c.device, c.fixed);
        run_backend.AnswerDialog("Foto");
        ScopedPrintBackend use(run_backend);
        SetSlot(1, "Foto", c.slot);
        state.list.count = 0;
        AddPhoto("a.bmp", 413, 531, 1);
        const std::string label = std::to_string(c.device) + (c.fixed ? " fixed" : "") + ", slot " +
                                  std::to_string(c.slot);
        ASSERT_TRUE(PrintSheets(state)) << label;
        ASSERT_EQ(run_backend.Of("page").size(), 1u) << label;
        EXPECT_EQ(run_backend.Of("page")[0].resolution, c.page) << label;
        const auto draw = run_backend.Of("draw").at(0);
        EXPECT_EQ(draw.picture_width, 1818) << label;  // never enlarged in memory
        EXPECT_EQ(draw.picture_height, 1228) << label;
        EXPECT_EQ(draw.width, 1818 * c.page / 300) << label;  // 6.06 in at any resolution
        EXPECT_EQ(draw.height, 1228 * c.page / 300) << label;
        EXPECT_EQ(state.list.active_printer.resolution, c.slot) << label;
    }
}

TEST_F(PrintRunTest, LargeSpecialFormatIsNotEnlargedForAFinePrinter)
{
    // 30 x 40 cm on a 1200 dpi printer: enlarged in memory this was 16 times 17 megapixels, over
    // the picture limit, and printed the photo at a quarter of its size.
    backend.AddPrinter("A3", 1200);
    SetSlot(1, "A3", 0);
    SelectSpecialFormat("30x40", 3543, 4724, 1);
    AddPhoto("a.bmp", 600, 800, 1);
    backend.AnswerDialog("A3");
    ASSERT_TRUE(PrintSheets(state));
    const auto draws = backend.Of("draw");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].picture_width, 3543);
    EXPECT_EQ(draws[0].picture_height, 4724);
    EXPECT_EQ(draws[0].width, 3543 * 4);
    EXPECT_EQ(draws[0].height, 4724 * 4);
}

// Every document's paper is turned to its sheet: across for a sheet wider than tall, upright for
// a taller one, with and without the dialog, for re-opened documents too; roll paper is not.
TEST_F(PrintRunTest, PaperIsTurnedToTheSheetInEveryDocument)
{
    struct Case {
        const char* label;
        FormatMode mode;
        int format_x, format_y;
        bool fixed;
        double roll;  // max width of slot 1
        int prints;
        bool landscape;
    };
    const Case cases[] = {
        {"EU passport", FormatMode::EuPassport, 0, 0, false, 0, 2, true},
        {"portrait", FormatMode::Portrait, 0, 0, false, 0, 1, true},
        {"upright special format", FormatMode::SpecialFormat, 1200, 1800, false, 0, 3, false},
        {"special format across", FormatMode::SpecialFormat, 1800, 1200, true, 0, 2, true},
        {"roll", FormatMode::SpecialFormat, 1500, 1000, true, 10.2, 2, false},
    };
    for (const Case& c : cases) {
        RecordingPrintBackend run_backend;
        run_backend.AddPrinter("Kivrano-PDF");
        run_backend.AnswerDialog("Kivrano-PDF");
        ScopedPrintBackend use(run_backend);
        SetSlot(1, "Kivrano-PDF", 0, 0, 0, c.roll);
        state.settings.special_format_count = 0;
        state.mode = c.mode;
        if (c.mode == FormatMode::SpecialFormat)
            SelectSpecialFormat("F", c.format_x, c.format_y, 1);
        state.fixed_format_mode = c.fixed;
        state.list.count = 0;
        AddPhoto("a.bmp", 900, 600, c.prints);
        ASSERT_TRUE(PrintSheets(state)) << c.label;
        const auto pages = run_backend.Of("page");
        ASSERT_EQ(pages.size(), static_cast<std::size_t>(c.prints)) << c.label;
        for (const auto& page : pages)
            EXPECT_EQ(page.landscape, c.landscape) << c.label;
    }
}

TEST_F(PrintRunTest, RollPrinterTurnsThePaperAndCutsItToThePicture)
{
    // 10.2 cm roll (1204 pixels); a 1500 x 1000 picture is wider than 1204 + 5: the paper turns.
    SetSlot(2, "Rolle", 0, 0, 0, 10.2, 5);
    SelectSpecialFormat("Rollenbild", 1500, 1000, 2);
    state.fixed_format_mode = true;
    AddPhoto("a.bmp", 1500, 1000, 2);
    ASSERT_TRUE(PrintSheets(state));
    const auto opens = backend.Of("open");
    ASSERT_EQ(opens.size(), 2u);  // every print of a roll run is a document of its own
    for (const auto& open : opens) {
        EXPECT_TRUE(open.paper.custom);
        EXPECT_EQ(open.paper.width, 846);         // PixelsToTenthMm(1000, 300)
        EXPECT_EQ(open.paper.length, 1270 + 50);  // 1500 pixels plus 5 mm
    }
    EXPECT_EQ(state.list.free_width, 1500);
    EXPECT_EQ(state.list.free_height, 1000);
    const auto draws = backend.Of("draw");
    ASSERT_EQ(draws.size(), 2u);
    // The sheet turns with the paper and is drawn into the turned box.
    EXPECT_EQ(draws[0].picture_width, 1000);
    EXPECT_EQ(draws[0].picture_height, 1500);
    EXPECT_EQ(draws[0].width, 1000);
    EXPECT_EQ(draws[0].height, 1500);
}

struct RollCase {
    double max_width;
    int extra_length;
    int free_width, free_height;
    bool turned;
    int paper_width, paper_length;
};

TEST_F(PrintRunTest, RollPaperPlan)
{
    const RollCase cases[] = {
        {10.2, 0, 1500, 1000, true, 846, 1270},
        {10.2, 0, 1000, 1500, false, 846, 1270},  // upright and narrow enough: as it is
        {10.2, 0, 1000, 1200, true, 1016, 846},   // taller than wide within the roll: turned
        {10.2, 0, 1210, 1300, true, 1019, 1024},  // turned, and the width cut to the roll
        {10.2, -10, 1000, 1500, false, 846, 1170},
    };
    for (const RollCase& c : cases) {
        SetSlot(1, "Rolle", 0, 0, 0, c.max_width, c.extra_length);
        state.settings.special_format_count = 0;
        SelectSpecialFormat("Frei", 0, 0, 1);
        state.list.free_width = c.free_width;
        state.list.free_height = c.free_height;
        const PrintPlan plan = PlanPrintRun(state, [](const std::string&) { return true; });
        const std::string label =
            std::to_string(c.free_width) + "x" + std::to_string(c.free_height);
        EXPECT_TRUE(plan.roll_run) << label;
        EXPECT_TRUE(plan.custom_paper) << label;
        EXPECT_EQ(plan.paper_turned, c.turned) << label;
        EXPECT_EQ(plan.paper_width, c.paper_width) << label;
        EXPECT_EQ(plan.paper_length, c.paper_length) << label;
    }
}

TEST_F(PrintRunTest, PrinterChoiceBySlot)
{
    SetSlot(1, "Kivrano-PDF");
    SetSlot(2, "Abgebaut", 0, 0, 0, 10.2);  // no longer installed
    SelectSpecialFormat("Ohne Drucker", 600, 400, 0);
    PrintPlan plan = PlanPrintRun(state);
    EXPECT_EQ(plan.slot, 0);
    EXPECT_EQ(plan.printer_name, "");
    EXPECT_FALSE(plan.roll_run);

    SelectSpecialFormat("Rolle weg", 600, 400, 2);
    plan = PlanPrintRun(state);
    EXPECT_EQ(plan.slot, 2);
    EXPECT_EQ(plan.printer_name, "");  // the system's default printer instead
    EXPECT_TRUE(plan.roll_run);
    EXPECT_FALSE(plan.custom_paper);  // no roll paper for a printer that is not there

    state.mode = FormatMode::EuPassport;
    plan = PlanPrintRun(state);
    EXPECT_EQ(plan.slot, 1);
    EXPECT_EQ(plan.printer_name, "Kivrano-PDF");
}

TEST_F(PrintRunTest, PrinterGoneFromTheSystemOpensTheDialogOnTheDefault)
{
    SetSlot(1, "Abgebaut", 600, 50, 50);
    AddPhoto("a.bmp", 413, 531, 1);
    backend.AnswerDialog("Kivrano-PDF");
    ASSERT_TRUE(PrintSheets(state));
    ASSERT_EQ(backend.DialogPresets().size(), 1u);
    EXPECT_EQ(backend.DialogPresets()[0], "");
    EXPECT_EQ(state.list.active_printer, ActivePrinter{});
    EXPECT_EQ(backend.Count("page"), 1);
}

TEST_F(PrintRunTest, NoPrinterAtAllPrintsNothingAndChangesNothing)
{
    RecordingPrintBackend none;
    ScopedPrintBackend use(none);
    SetSlot(1, "Kivrano-PDF", 600, 5, 5);
    AddPhoto("a.bmp", 413, 531, 2);
    state.list.active_printer = {300, 1, 2};
    for (bool fixed : {false, true}) {
        state.fixed_format_mode = fixed;
        if (fixed)
            SelectSpecialFormat("Foto", 600, 400, 1);
        EXPECT_FALSE(PrintSheets(state));
        EXPECT_TRUE(dialogs.Messages().empty());
        EXPECT_EQ(state.list.entries[0].print_count, 2);
        EXPECT_EQ(state.list.active_printer, (ActivePrinter{300, 1, 2}));
    }
    EXPECT_EQ(none.Count("page"), 0);
}

// A photo that cannot be loaded (damaged, or gone with its stick) gives no sheet: nothing is
// printed for it, its count stays, and the message names it; the others are printed.
TEST_F(PrintRunTest, PhotoThatCannotBeLoadedIsLeftOutAndNamed)
{
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed format" : "passport");
        RecordingPrintBackend run_backend;
        run_backend.AddPrinter("Kivrano-PDF");
        run_backend.AnswerDialog("Kivrano-PDF");
        run_backend.KeepPictures(true);
        ScopedPrintBackend use(run_backend);
        ScriptedDialogs run_dialogs;
        ScopedDialogService use_dialogs(run_dialogs);
        SetSlot(1, "Kivrano-PDF");
        state.list.count = 0;
        state.settings.special_format_count = 0;
        state.mode = FormatMode::EuPassport;
        if (fixed)
            SelectSpecialFormat("Foto 6x4", 600, 400, 1);
        state.fixed_format_mode = fixed;
        AddPhoto("a.bmp", 600, 400, 2);
        PhotoEntry& damaged = AddPhoto("kaputt.bmp", 600, 400, 1);
        test::WriteBytes(damaged.file_path, std::string(100, '\0'));
        PhotoEntry& pulled = AddPhoto("stick/IMG_0001.JPG", 600, 400, 2);
        std::filesystem::remove(pulled.file_path);
        AddPhoto("c.bmp", 600, 400, 1);
        int refreshed = 0;
        EXPECT_TRUE(PrintSheets(state, [&] { ++refreshed; }));
        EXPECT_EQ(run_backend.Count("page"), 3);
        for (const CPicture& sheet : run_backend.Pictures()) {
            const int x = fixed ? 300 : 702 + 200, y = fixed ? 200 : 63 + 200;
            EXPECT_TRUE(test::NearColour(sheet.GetPixel(x, y), test::kPhotoColour));
        }
        ASSERT_EQ(run_dialogs.Messages().size(), 1u);
        const std::string left_out =
            "Die Bilder kaputt.bmp, IMG_0001.JPG konnten nicht geladen werden und wurden nicht "
            "gedruckt.";
        EXPECT_EQ(run_dialogs.Messages()[0].text,
                  fixed ? "3 Bilder wurden gedruckt !\n" + left_out : left_out);
        EXPECT_EQ(run_dialogs.Messages()[0].type & 0xF0, kMessageIconExclamation);
        EXPECT_EQ(state.list.entries[0].print_count, fixed ? 0 : 2);
        EXPECT_EQ(state.list.entries[1].print_count, 1);
        EXPECT_EQ(state.list.entries[2].print_count, 2);
        EXPECT_EQ(state.list.entries[3].print_count, fixed ? 0 : 1);
        EXPECT_EQ(refreshed, fixed ? 1 : 0);
    }
}

// A background to be replaced that cannot be (here: the model is missing) is no sheet to print
// with the old background: the photo is left out and named.
TEST_F(PrintRunTest, BackgroundThatCannotBeReplacedIsToldNotPrinted)
{
    test::TempFolder no_models;
    setenv("KIVRANO_MODELS", no_models.Path().c_str(), 1);  // a models folder without the model
    SetSlot(1, "Kivrano-PDF");
    AddPhoto("a.bmp", 413, 531, 1);
    PhotoEntry& wall = AddPhoto("wand.bmp", 413, 531, 2);
    wall.background_replaced = true;
    backend.AnswerDialog("Kivrano-PDF");
    EXPECT_TRUE(PrintSheets(state));
    EXPECT_EQ(backend.Count("page"), 1);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text,
              "Beim Bild wand.bmp konnte der Hintergrund nicht ersetzt werden; es wurde nicht "
              "gedruckt.");
    EXPECT_EQ(state.list.entries[1].print_count, 2);
    unsetenv("KIVRANO_MODELS");
}

// A queue that stops taking documents in the middle of a run: the message says how many prints
// went out before; in fixed-format mode those are taken off the counts, the rest stay.
TEST_F(PrintRunTest, RunRefusedHalfWayTellsWhatWentOut)
{
    struct Case {
        const char* label;
        bool fixed;
        bool roll;
        int taken;             // documents the queue takes before it refuses
        int sent;              // prints that went out
        int count_a, count_b;  // counts after the run (a 2, b 1 before)
    };
    const Case cases[] = {
        {"every print a document", false, false, 1, 1, 2, 1},
        {"fixed format, one document", true, false, 0, 0, 2, 1},
        {"fixed format on a roll, every print a document", true, true, 2, 2, 0, 1},
        {"fixed format on a roll, refused after the first print", true, true, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingPrintBackend run_backend;
        run_backend.AddPrinter("Foto");
        run_backend.RefuseDocuments("Foto", c.taken);
        run_backend.AnswerDialog("Foto");
        ScopedPrintBackend use(run_backend);
        ScriptedDialogs run_dialogs;
        ScopedDialogService use_dialogs(run_dialogs);
        SetSlot(1, "Foto", 0, 0, 0, c.roll ? 20.0 : 0.0);
        state.settings.special_format_count = 0;
        SelectSpecialFormat("Foto 6x4", 600, 400, 1);
        state.fixed_format_mode = c.fixed;
        state.list.count = 0;
        AddPhoto("a.bmp", 600, 400, 2);
        AddPhoto("b.bmp", 600, 400, 1);
        int refreshed = 0;
        EXPECT_FALSE(PrintSheets(state, [&] { ++refreshed; }));
        ASSERT_EQ(run_dialogs.Messages().size(), 1u);
        EXPECT_EQ(run_dialogs.Messages()[0].text,
                  "Der Drucker Foto nimmt keine Aufträge an.\nBis dahin wurden " +
                      std::to_string(c.sent) + " Bilder gedruckt.");
        EXPECT_EQ(run_dialogs.Messages()[0].type & 0xF0, kMessageIconExclamation);
        EXPECT_EQ(state.list.entries[0].print_count, c.count_a);
        EXPECT_EQ(state.list.entries[1].print_count, c.count_b);
        EXPECT_EQ(refreshed, c.fixed && c.sent > 0 ? 1 : 0);
    }
}

// A printer that does not take the run is told in one message naming it; nothing went out, so
// every count stays, in fixed-format mode too.
TEST_F(PrintRunTest, PrinterThatDoesNotTakeTheRunIsToldAndTheCountsStay)
{
    struct Case {
        const char* label;
        PrinterStatus status;
        bool refuses_documents;
        const char* message;
        int pages, pages_fixed;  // pages sent before the run stopped (fixed: one document)
    };
    const Case cases[] = {
        {"rejecting", PrinterStatus::kRejecting, false, "Der Drucker Foto nimmt keine Aufträge an.",
         0, 0},
        {"stopped", PrinterStatus::kStopped, false, "Der Drucker Foto ist angehalten.", 0, 0},
        {"gone", PrinterStatus::kMissing, false, "Der Drucker Foto ist nicht eingerichtet.", 0, 0},
        // Accepted at the start, the first document refused as it is sent: the run stops there.
        {"refusing the job", PrinterStatus::kReady, true,
         "Der Drucker Foto nimmt keine Aufträge an.\nBis dahin wurden 0 Bilder gedruckt.", 1, 3},
    };
    for (const Case& c : cases) {
        for (const bool fixed : {false, true}) {
            RecordingPrintBackend run_backend;
            run_backend.AddPrinter("Foto");
            run_backend.SetPrinterStatus("Foto", c.status);
            if (c.refuses_documents)
                run_backend.RefuseDocuments("Foto");
            run_backend.AnswerDialog("Foto");
            ScopedPrintBackend use(run_backend);
            ScriptedDialogs run_dialogs;
            ScopedDialogService use_dialogs(run_dialogs);
            SetSlot(1, "Foto");
            state.settings.special_format_count = 0;
            SelectSpecialFormat("Foto 6x4", 600, 400, 1);
            state.fixed_format_mode = fixed;
            state.list.count = 0;
            AddPhoto("a.bmp", 600, 400, 2);
            AddPhoto("b.bmp", 600, 400, 1);
            int refreshed = 0;
            const std::string label = std::string(c.label) + (fixed ? ", fixed format" : "");
            EXPECT_FALSE(PrintSheets(state, [&] { ++refreshed; })) << label;
            ASSERT_EQ(run_dialogs.Messages().size(), 1u) << label;
            EXPECT_EQ(run_dialogs.Messages()[0].text, c.message) << label;
            EXPECT_EQ(run_dialogs.Messages()[0].type & 0xF0, kMessageIconExclamation) << label;
            EXPECT_EQ(state.list.entries[0].print_count, 2) << label;
            EXPECT_EQ(state.list.entries[1].print_count, 1) << label;
            EXPECT_EQ(refreshed, 0) << label;
            EXPECT_EQ(run_backend.Count("page"), fixed ? c.pages_fixed : c.pages) << label;
        }
    }
}

TEST_F(PrintRunTest, SheetThatCannotBeMadeAtItsSizeIsToldNotPrintedSmall)
{
    // 20000 x 20000 pixels are over the picture limit: the fit is refused, and the photo would
    // print at the size it had.
    SetSlot(1, "Kivrano-PDF");
    SelectSpecialFormat("Riesig", 20000, 20000, 1);
    state.fixed_format_mode = true;
    AddPhoto("gross.bmp", 500, 500, 1);
    EXPECT_FALSE(PrintSheets(state));
    EXPECT_EQ(backend.Count("draw"), 0);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text,
              "Das Bild gross.bmp konnte nicht für den Druck aufbereitet werden.");
    EXPECT_EQ(state.list.entries[0].print_count, 1);
}

// Photos imported and printed at once have no thumbnail and so no size yet; they are measured
// first, so every sheet has its photo in the format's crop.
TEST_F(PrintRunTest, PhotosWithoutAKnownSizeAreMeasuredBeforeTheSheetIsComposed)
{
    SetSlot(1, "Kivrano-PDF");
    for (int i = 0; i < 3; ++i) {
        PhotoEntry& entry = AddPhoto("p" + std::to_string(i) + ".bmp", 800 + 100 * i, 1000, 1);
        entry.photo_width = 0;
        entry.photo_height = 0;
    }
    backend.AnswerDialog("Kivrano-PDF");
    ASSERT_TRUE(PrintSheets(state));
    ASSERT_EQ(backend.Pictures().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const PhotoEntry& entry = state.list.entries[i];
        EXPECT_EQ(entry.photo_width, 800 + 100 * i);
        EXPECT_EQ(entry.photo_height, 1000);
        EXPECT_FALSE(entry.full_crop.IsEmpty());
        const CPicture& sheet = backend.Pictures()[static_cast<std::size_t>(i)];
        for (const auto& [x, y] : {std::pair{702, 63}, {1235, 634}, {702 + 406, 63 + 524}})
            EXPECT_TRUE(test::NearColour(sheet.GetPixel(x, y), test::kPhotoColour))
                << i << " at " << x << "," << y;
    }
}

}  // namespace
}  // namespace kivrano
