// Printing on real CUPS queues (cups-pdf, started by tools/cups-test-queue): the Qt printer
// layer finds the queues, and whole print runs arrive as PDFs with the right pages, documents,
// paper (the queue's own, turned to the sheet) and photos at their physical size in their places;
// a queue that does not take jobs is told and gets nothing.
#include "app/sheets/print_sheets.h"
#include "image/picture.h"
#include "mask/dialogs/scripted_dialogs.h"
#include "print/print_job.h"
#include "print/printer_list.h"
#include "print/qt_print_backend.h"
#include "system/program_folders.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QImage>
#include <QPrinter>
#include <QTransform>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <set>
#include <thread>
#include <unistd.h>

namespace kivrano {
namespace {

namespace fs = std::filesystem;
using test::RunCommand;
using test::TempFolder;

const std::string kState = KIVRANO_CUPS_STATE;
const std::string kQueue = KIVRANO_CUPS_QUEUE;
const std::string kPhotoQueue = kQueue + "-4x6";   // a photo printer: 4 x 6 in paper
const std::string kAcrossQueue = kQueue + "-6x4";  // the same paper described lying across
const std::string kA3Queue = kQueue + "-A3";
const std::string kRejectingQueue = kQueue + "-Zu";  // made to reject jobs by its test
const std::string kSocket = kState + "/cups.sock";
constexpr std::uint32_t kPhotoColour = 0x2060C0;  // 0x00BBGGRR

class CupsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // libcups reads the server once: it must point at the test daemon before Qt asks.
        setenv("CUPS_SERVER", (kState + "/cups.sock").c_str(), 1);
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "print_cups_tests";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr)
            new QApplication(argc, argv);
        // The operator confirms the print dialog as it opens.
        SetPrintDialogFunction([](QPrinter&) { return true; });
    }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CupsEnvironment);

// Where cups-pdf puts the jobs of a queue: its own folder, or, when AppArmor keeps cups-pdf from
// reading its per-queue settings, its built-in folder for the job's user.
std::vector<std::string> PdfFolders(const std::string& queue)
{
    std::vector<std::string> folders = {queue == kQueue ? kState + "/pdf"
                                                        : kState + "/pdf-" + queue};
    if (const passwd* user = getpwuid(geteuid()))
        folders.push_back(std::string("/var/spool/cups-pdf/") + user->pw_name);
    return folders;
}

std::set<std::string> Pdfs(const std::string& queue = kQueue)
{
    std::set<std::string> found;
    for (const std::string& folder : PdfFolders(queue)) {
        std::error_code error;
        for (const auto& item : fs::directory_iterator(folder, error)) {
            if (item.path().extension() == ".pdf")
                found.insert(item.path().string());
        }
    }
    return found;
}

bool QueueIdle(const std::string& queue)
{
    const auto run = RunCommand("lpstat -h '" + kSocket + "' -o " + queue + " 2>&1");
    return run.exitCode == 0 && run.output.empty();
}

// The PDFs that appeared since `before`, once `count` of them are there and the queue is idle.
std::vector<std::string> WaitForPdfs(const std::set<std::string>& before, std::size_t count,
                                     const std::string& queue = kQueue)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::vector<std::string> fresh;
    while (std::chrono::steady_clock::now() < deadline) {
        fresh.clear();
        for (const std::string& pdf : Pdfs(queue)) {
            if (before.count(pdf) == 0)
                fresh.push_back(pdf);
        }
        if (fresh.size() >= count && QueueIdle(queue))
            return fresh;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return fresh;
}

struct PdfInfo {
    int pages = 0;
    double width_mm = 0;
    double height_mm = 0;
};

double Number(std::string_view text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

PdfInfo ReadPdfInfo(const std::string& pdf)
{
    PdfInfo info;
    const auto run = RunCommand("pdfinfo '" + pdf + "' 2>&1");
    const std::string& out = run.output;
    if (auto at = out.find("Pages:"); at != std::string::npos)
        info.pages = static_cast<int>(Number(out.substr(out.find_first_not_of(' ', at + 6))));
    if (auto at = out.find("Page size:"); at != std::string::npos) {
        const std::string size = out.substr(out.find_first_not_of(' ', at + 10));
        info.width_mm = Number(size) * 25.4 / 72.0;
        info.height_mm = Number(size.substr(size.find(" x ") + 3)) * 25.4 / 72.0;
    }
    return info;
}

QImage RenderPage(const std::string& pdf, const TempFolder& folder, int page = 1, int dpi = 300)
{
    const std::string out = folder / "page";
    const std::string number = std::to_string(page);
    RunCommand("pdftoppm -r " + std::to_string(dpi) + " -f " + number + " -l " + number +
               " -singlefile -png '" + pdf + "' '" + out + "' 2>&1");
    return QImage(QString::fromStdString(out + ".png")).convertToFormat(QImage::Format_RGB32);
}

QImage RenderFirstPage(const std::string& pdf, const TempFolder& folder)
{
    return RenderPage(pdf, folder);
}

void RunCups(const std::string& command, const std::string& queue)
{
    const auto run = RunCommand(command + " -h '" + kSocket + "' " + queue + " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << command << ": " << run.output;
}

bool NearPhoto(QRgb pixel)
{
    return std::abs(qRed(pixel) - 0xC0) < 40 && std::abs(qGreen(pixel) - 0x60) < 40 &&
           std::abs(qBlue(pixel) - 0x20) < 40;
}

bool NearWhite(QRgb pixel)
{
    return qRed(pixel) > 215 && qGreen(pixel) > 215 && qBlue(pixel) > 215;
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The page as the sheet reads: cups-pdf writes the paper upright, with a sheet that lies across
// turned a quarter onto it (either way round is a whole print); `probe` is a point of the sheet
// that shows the photo.
QImage AsSheet(const QImage& page, bool sheet_across, QPoint probe)
{
    if (!sheet_across || page.height() <= page.width())
        return page;
    for (const int angle : {90, 270}) {
        QImage turned = page.transformed(QTransform().rotate(angle));
        if (turned.valid(probe) && NearPhoto(turned.pixel(probe)))
            return turned;
    }
    return page.transformed(QTransform().rotate(90));
}

// The length of the run of photo-coloured pixels through (x, y) along one axis.
int PhotoRun(const QImage& image, int x, int y, bool across)
{
    const int step_x = across ? 1 : 0;
    const int step_y = across ? 0 : 1;
    int before = 0;
    while (image.valid(x - (before + 1) * step_x, y - (before + 1) * step_y) &&
           NearPhoto(image.pixel(x - (before + 1) * step_x, y - (before + 1) * step_y)))
        ++before;
    int after = 0;
    while (image.valid(x + after * step_x, y + after * step_y) &&
           NearPhoto(image.pixel(x + after * step_x, y + after * step_y)))
        ++after;
    return before + after;
}

class CupsPrinting : public ::testing::Test {
protected:
    CupsPrinting()
    {
        SetBaseFolder(base.Path());
        fs::create_directories(base / "ini");
        fs::create_directories(base / "tmp");
        state.settings.printers[0].name = kQueue;
    }
    ~CupsPrinting() override { SetBaseFolder(""); }

    void AddPhoto(int width, int height, int count)
    {
        CPicture photo;
        photo.CreateBlank(width, height, kPhotoColour);
        const std::string path = base / ("photo" + std::to_string(state.list.count) + ".bmp");
        photo.Save(path);
        PhotoEntry& entry = state.list.entries[state.list.count++];
        entry = PhotoEntry{};
        entry.file_path = path;
        entry.photo_width = width;
        entry.photo_height = height;
        entry.print_count = count;
    }

    void SelectSpecialFormat(int x, int y)
    {
        state.settings.special_formats[0] = {"Sonder", x, y, 1, false};
        state.settings.special_format_count = 1;
        state.selected_special_format = 0;
        state.mode = FormatMode::SpecialFormat;
    }

    TempFolder base;
    AppState state;
    ScriptedDialogs dialogs;
    ScopedDialogService scoped{dialogs};
};

TEST_F(CupsPrinting, QueueIsInstalledAndOpensByName)
{
    const auto names = GetPrinterNames();
    EXPECT_NE(std::find(names.begin(), names.end(), kQueue), names.end());
    EXPECT_TRUE(PrinterExists(kQueue));
    EXPECT_FALSE(PrinterExists(kQueue + "-weg"));
    CPrintJob job;
    ASSERT_TRUE(job.Open(kQueue, false, -1, false, 0, 0));
    EXPECT_EQ(job.GetDeviceName(), kQueue);
    EXPECT_GE(job.GetDeviceCaps(LOGPIXELSX), 72);
    job.Close();
    CPrintJob by_default;
    ASSERT_TRUE(by_default.Open("", false, -1, false, 0, 0));
    EXPECT_EQ(by_default.GetDeviceName(), kQueue);  // the test daemon's default printer
}

TEST_F(CupsPrinting, PrintDialogIsAnsweredByTheDialogServiceAndItsCancelPrintsNothing)
{
    // The print dialog opens on the slot's queue and is one of the dialog service's questions:
    // the scripted answer stands, not the print-dialog function the environment installed.
    AddPhoto(413, 531, 2);
    dialogs.CancelPrinter();
    const auto before = Pdfs();
    EXPECT_FALSE(PrintSheets(state));
    ASSERT_EQ(dialogs.PrinterRequests().size(), 1u);
    EXPECT_EQ(dialogs.PrinterRequests()[0], kQueue);
    EXPECT_EQ(dialogs.Unanswered(), 0);
    EXPECT_EQ(state.list.entries[0].print_count, 2);
    EXPECT_EQ(Pdfs(), before);

    dialogs.ConfirmPrinter();
    ASSERT_TRUE(PrintSheets(state));
    EXPECT_EQ(dialogs.PrinterRequests().size(), 2u);
    EXPECT_EQ(WaitForPdfs(before, 1).size(), 1u);
}

TEST_F(CupsPrinting, PassportSheetOfThreeIsOnePdfOfThreePagesWithThePhotosInPlace)
{
    AddPhoto(413, 531, 3);
    const auto before = Pdfs();
    ASSERT_TRUE(PrintSheets(state));
    const auto pdfs = WaitForPdfs(before, 1);
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(ReadPdfInfo(pdfs[0]).pages, 3);
    TempFolder render;
    const QImage page = AsSheet(RenderFirstPage(pdfs[0], render), true, {702 + 6, 63 + 6});
    ASSERT_FALSE(page.isNull());
    // The sheet is drawn at its own size from the paper's corner (the A4 paper turned to lie
    // across like the sheet), so a 300 dpi rendering shows the photos where the sheet has them:
    // (702, 63), (1235, 63), (702, 634), (1235, 634).
    const struct {
        int x, y;
    } photos[] = {{702, 63}, {1235, 63}, {702, 634}, {1235, 634}};
    for (const auto& photo : photos) {
        EXPECT_TRUE(NearPhoto(page.pixel(photo.x + 6, photo.y + 6))) << photo.x << "," << photo.y;
        EXPECT_TRUE(NearPhoto(page.pixel(photo.x + 406, photo.y + 524)))
            << photo.x << "," << photo.y;
        EXPECT_TRUE(NearWhite(page.pixel(photo.x - 8, photo.y + 200))) << photo.x << "," << photo.y;
        EXPECT_TRUE(NearWhite(page.pixel(photo.x + 200, photo.y + 540)))
            << photo.x << "," << photo.y;
    }
}

TEST_F(CupsPrinting, SpecialFormatCountOfThreeIsThreeDocuments)
{
    SelectSpecialFormat(600, 400);
    AddPhoto(600, 400, 3);
    const auto before = Pdfs();
    ASSERT_TRUE(PrintSheets(state));
    const auto pdfs = WaitForPdfs(before, 3);
    ASSERT_EQ(pdfs.size(), 3u);
    for (const std::string& pdf : pdfs)
        EXPECT_EQ(ReadPdfInfo(pdf).pages, 1) << pdf;
}

TEST_F(CupsPrinting, PrinterGoneFromTheSystemPrintsOnTheDefaultWithoutADialog)
{
    // Fixed-format mode shows no dialog: a slot printer that is no longer installed (or written
    // in other capitals) falls back to the system's default printer, the test queue.
    for (const std::string& name : {std::string("Abgebauter Drucker"), LowerCase(kQueue)}) {
        state.settings.printers[0].name = name;
        state.settings.printers[0].offset_x = 40;
        SelectSpecialFormat(600, 400);
        state.fixed_format_mode = true;
        state.list.count = 0;
        AddPhoto(600, 400, 1);
        const auto before = Pdfs();
        ASSERT_TRUE(PrintSheets(state)) << name;
        EXPECT_EQ(WaitForPdfs(before, 1).size(), 1u) << name;
        EXPECT_EQ(state.list.active_printer, ActivePrinter{}) << name;  // no slot is named like it
    }
}

TEST_F(CupsPrinting, RollPaperIsCutToThePicture)
{
    // A 10.2 cm roll with 5 mm extra length; 1500 x 1000 pixels turn the paper:
    // 84.6 mm wide (1000 pixels), 127 mm + 5 mm long.
    state.settings.printers[0].max_width = 10.2;
    state.settings.printers[0].extra_length = 5;
    SelectSpecialFormat(1500, 1000);
    state.fixed_format_mode = true;
    AddPhoto(1500, 1000, 1);
    const auto before = Pdfs();
    ASSERT_TRUE(PrintSheets(state));
    const auto pdfs = WaitForPdfs(before, 1);
    ASSERT_EQ(pdfs.size(), 1u);
    const PdfInfo info = ReadPdfInfo(pdfs[0]);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width_mm, 84.6, 0.5);
    EXPECT_NEAR(info.height_mm, 132.0, 0.5);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, "1 Bilder wurden gedruckt !");
}

// A counter photo printer's queue (default paper 4 x 6 in) with the default print format
// (1818 x 1228) at every slot resolution: the sheet lands on the queue's paper, turned to lie
// across, at its physical size, so the passport photos measure 35 x 45 mm. cups-pdf writes the
// paper as the driver describes it: upright 4 x 6 in with the sheet turned onto it, or, for a
// driver whose paper lies across, a 6 x 4 in page.
TEST_F(CupsPrinting, EuSheetOnAPhotoPrintersPaperAtItsTrueSizeForEverySlotResolution)
{
    const struct {
        std::string queue;
        int resolution;
    } cases[] = {{kPhotoQueue, 0}, {kPhotoQueue, 300}, {kPhotoQueue, 600}, {kAcrossQueue, 300}};
    for (const auto& c : cases) {
        const std::string label = c.queue + " at slot resolution " + std::to_string(c.resolution);
        state.settings.printers[0] = {c.queue, c.resolution, 0, 0, 0, 0};
        state.list.count = 0;
        AddPhoto(413, 531, 1);
        const auto before = Pdfs(c.queue);
        ASSERT_TRUE(PrintSheets(state)) << label;
        const auto pdfs = WaitForPdfs(before, 1, c.queue);
        ASSERT_EQ(pdfs.size(), 1u) << label;
        const PdfInfo info = ReadPdfInfo(pdfs[0]);
        EXPECT_EQ(info.pages, 1) << label;
        EXPECT_NEAR(std::min(info.width_mm, info.height_mm), 101.6, 0.5) << label;
        EXPECT_NEAR(std::max(info.width_mm, info.height_mm), 152.4, 0.5) << label;
        if (c.queue == kAcrossQueue) {
            EXPECT_GT(info.width_mm, info.height_mm) << label;
        }
        TempFolder render;
        const QImage sheet = AsSheet(RenderFirstPage(pdfs[0], render), true, {702 + 6, 63 + 6});
        ASSERT_NEAR(sheet.width(), 1800, 2) << label;
        ASSERT_NEAR(sheet.height(), 1200, 2) << label;
        for (const QPoint& photo :
             {QPoint(702, 63), QPoint(1235, 63), QPoint(702, 634), QPoint(1235, 634)}) {
            const int x = photo.x(), y = photo.y();
            EXPECT_NEAR(PhotoRun(sheet, x + 206, y + 400, true), 413, 4) << label << " " << x;
            EXPECT_NEAR(PhotoRun(sheet, x + 300, y + 265, false), 531, 4) << label << " " << x;
            EXPECT_TRUE(NearWhite(sheet.pixel(x - 8, y + 200))) << label << " " << x << "," << y;
        }
    }
}

TEST_F(CupsPrinting, SpecialFormatsFillTheirPaperWithoutTheDialog)
{
    // With and without the dialog (fixed-format mode), the queue's own paper. A 6 x 4 in format
    // fills the 4 x 6 in paper; 30 x 40 cm prints whole on A3 (a quarter-size photo left the
    // paper white): 297 mm of its 300 mm width, 400 mm of the page's 420.
    struct Case {
        std::string queue;
        bool fixed;  // fixed-format mode: no dialog, the prints in one document
        int format_x, format_y;
        double paper_short, paper_long;    // mm
        double photo_width, photo_height;  // mm on the page (cut to the paper)
    };
    const Case cases[] = {
        {kPhotoQueue, true, 1800, 1200, 101.6, 152.4, 152.4, 101.6},
        {kA3Queue, false, 3543, 4724, 297, 420, 297, 400},
    };
    for (const Case& c : cases) {
        state.settings.printers[0] = {c.queue, 0, 0, 0, 0, 0};
        SelectSpecialFormat(c.format_x, c.format_y);
        state.fixed_format_mode = c.fixed;
        state.list.count = 0;
        const int prints = c.fixed ? 2 : 1;
        AddPhoto(c.format_x / 4, c.format_y / 4, prints);
        const auto before = Pdfs(c.queue);
        ASSERT_TRUE(PrintSheets(state)) << c.queue;
        const auto pdfs = WaitForPdfs(before, 1, c.queue);
        ASSERT_EQ(pdfs.size(), 1u) << c.queue;
        const PdfInfo info = ReadPdfInfo(pdfs[0]);
        EXPECT_EQ(info.pages, prints) << c.queue;
        EXPECT_NEAR(std::min(info.width_mm, info.height_mm), c.paper_short, 0.5) << c.queue;
        EXPECT_NEAR(std::max(info.width_mm, info.height_mm), c.paper_long, 0.5) << c.queue;
        constexpr int kDpi = 50;
        TempFolder render;
        const QImage sheet =
            AsSheet(RenderPage(pdfs[0], render, prints, kDpi), c.format_x > c.format_y, {10, 10});
        const double pixels_per_mm = kDpi / 25.4;
        EXPECT_NEAR(PhotoRun(sheet, 10, 10, true), c.photo_width * pixels_per_mm, 2) << c.queue;
        EXPECT_NEAR(PhotoRun(sheet, 10, 10, false), c.photo_height * pixels_per_mm, 2) << c.queue;
    }
}

TEST_F(CupsPrinting, QueueThatRejectsJobsIsToldAndGetsNothing)
{
    RunCups("cupsreject", kRejectingQueue);
    state.settings.printers[0].name = kRejectingQueue;
    SelectSpecialFormat(600, 400);
    state.fixed_format_mode = true;
    AddPhoto(600, 400, 2);
    const auto before = Pdfs(kRejectingQueue);
    EXPECT_FALSE(PrintSheets(state));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text,
              "Der Drucker " + kRejectingQueue + " nimmt keine Aufträge an.");
    EXPECT_EQ(state.list.entries[0].print_count, 2);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(Pdfs(kRejectingQueue), before);
    RunCups("cupsaccept", kRejectingQueue);
}

TEST_F(CupsPrinting, JobRefusedAsTheDocumentIsSentMarksTheJobFailed)
{
    // The queue stops taking jobs between the check and the end of the document: Qt hands the
    // job to CUPS as the painter ends and keeps the refusal to itself.
    CPrintJob job;
    ASSERT_TRUE(job.Open(kRejectingQueue, false, -1, false, 0, 0));
    EXPECT_EQ(job.GetPrinterStatus(), PrinterStatus::kReady);
    job.StartDocument();
    job.StartPage();
    CPicture sheet;
    sheet.CreateBlank(300, 300, kPhotoColour);
    job.DrawPicture(sheet, 0, 0, 300, 300, 0);
    RunCups("cupsreject", kRejectingQueue);
    EXPECT_EQ(job.GetPrinterStatus(), PrinterStatus::kRejecting);
    job.EndDocument();
    EXPECT_TRUE(job.Failed());
    job.Close();
    RunCups("cupsaccept", kRejectingQueue);
    RunCups("cupsdisable", kRejectingQueue);
    ASSERT_TRUE(job.Open(kRejectingQueue, false, -1, false, 0, 0));
    EXPECT_EQ(job.GetPrinterStatus(), PrinterStatus::kStopped);
    job.Close();
    RunCups("cupsenable", kRejectingQueue);
}

TEST_F(CupsPrinting, PhotosPrintedStraightAfterImportAllHaveTheirPhotos)
{
    // 24 JPEG photos as an import leaves them before their thumbnails: no sizes, no crops.
    constexpr int kPhotos = 24;
    for (int i = 0; i < kPhotos; ++i) {
        CPicture photo;
        photo.CreateBlank(i % 2 == 0 ? 1200 : 1600, i % 2 == 0 ? 1600 : 1200, kPhotoColour);
        const std::string path = base / ("import" + std::to_string(i) + ".jpg");
        ASSERT_EQ(photo.Save(path), 0);
        PhotoEntry& entry = state.list.entries[state.list.count++];
        entry.file_path = path;
        entry.print_count = 1;
    }
    const auto before = Pdfs();
    ASSERT_TRUE(PrintSheets(state));
    const auto pdfs = WaitForPdfs(before, 1);
    ASSERT_EQ(pdfs.size(), 1u);
    ASSERT_EQ(ReadPdfInfo(pdfs[0]).pages, kPhotos);
    TempFolder render;
    constexpr int kDpi = 50;
    const auto at = [](int sheet_pixel) { return sheet_pixel * kDpi / 300; };
    for (int page = 1; page <= kPhotos; ++page) {
        const QImage image =
            AsSheet(RenderPage(pdfs[0], render, page, kDpi), true, {at(900), at(330)});
        EXPECT_TRUE(NearPhoto(image.pixel(at(702 + 206), at(63 + 265)))) << "page " << page;
        EXPECT_TRUE(NearPhoto(image.pixel(at(1235 + 206), at(634 + 265)))) << "page " << page;
        EXPECT_NEAR(PhotoRun(image, at(702 + 206), at(63 + 265), true), at(413), 2)
            << "page " << page;
    }
}

// A photo that cannot be loaded (a damaged file) prints no blank sheet: the document holds the
// pages of the other photos only, each with its photo, and the operator is told which one.
TEST_F(CupsPrinting, DamagedPhotoPrintsNoBlankSheet)
{
    AddPhoto(413, 531, 2);
    AddPhoto(413, 531, 1);
    test::WriteBytes(state.list.entries[1].file_path, std::string(64, '\x7F'));
    AddPhoto(413, 531, 1);
    const auto before = Pdfs();
    ASSERT_TRUE(PrintSheets(state));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text,
              "Das Bild photo1.bmp konnte nicht geladen werden und wurde nicht gedruckt.");
    EXPECT_EQ(state.list.entries[1].print_count, 1);
    const auto pdfs = WaitForPdfs(before, 1);
    ASSERT_EQ(pdfs.size(), 1u);
    ASSERT_EQ(ReadPdfInfo(pdfs[0]).pages, 3);
    TempFolder render;
    constexpr int kDpi = 50;
    const auto at = [](int sheet_pixel) { return sheet_pixel * kDpi / 300; };
    for (int page = 1; page <= 3; ++page) {
        const QImage image =
            AsSheet(RenderPage(pdfs[0], render, page, kDpi), true, {at(900), at(330)});
        EXPECT_TRUE(NearPhoto(image.pixel(at(702 + 206), at(63 + 265)))) << "page " << page;
    }
}

}  // namespace
}  // namespace kivrano
