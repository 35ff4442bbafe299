// Print runs against the recording printer layer: printer choice, documents and pages, the
// active printer settings, resolution scaling, roll paper and the fixed-format ending.
#include "app/sheets/print_sheets.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/scripted_dialogs.h"
#include "print/print_units.h"
#include "print/recording_print_backend.h"
#include "tests/app_sheets/sheet_fixtures.h"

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

TEST_F(PrintRunTest, Resolution600DoublesTheSheet)
{
    SetSlot(1, "Kivrano-PDF", 600);
    AddPhoto("a.bmp", 413, 531, 1);
    backend.AnswerDialog("Kivrano-PDF");
    ASSERT_TRUE(PrintSheets(state));
    const auto draws = backend.Of("draw");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].picture_width, 3636);
    EXPECT_EQ(draws[0].picture_height, 2456);
    EXPECT_EQ(draws[0].width, 3636);
    EXPECT_EQ(draws[0].height, 2456);
    EXPECT_EQ(state.list.active_printer.resolution, 600);
}

TEST_F(PrintRunTest, DeviceResolutionScalesWhenTheSlotLeavesItOpen)
{
    backend.AddPrinter("Fein", 1200);
    SetSlot(1, "Fein", 0);
    AddPhoto("a.bmp", 413, 531, 1);
    backend.AnswerDialog("Fein");
    ASSERT_TRUE(PrintSheets(state));
    ASSERT_EQ(backend.Of("draw").size(), 1u);
    EXPECT_EQ(backend.Of("draw")[0].picture_width, 1818 * 4);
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

TEST_F(PrintRunTest, PhotoThatFailsToLoadStillPrintsItsSheet)
{
    SetSlot(1, "Kivrano-PDF");
    PhotoEntry& entry = AddPhoto("a.bmp", 413, 531, 1);
    test::WriteBytes(entry.file_path, std::string(100, '\0'));
    backend.AnswerDialog("Kivrano-PDF");
    ASSERT_TRUE(PrintSheets(state));
    ASSERT_EQ(backend.Pictures().size(), 1u);
    const CPicture& sheet = backend.Pictures()[0];
    EXPECT_EQ(sheet.Width(), 1818);
    EXPECT_TRUE(test::NearColour(sheet.GetPixel(702 + 200, 63 + 200), test::kWhite));
}

}  // namespace
}  // namespace kivrano
