// Printing on a real CUPS queue (cups-pdf, started by tools/cups-test-queue): the Qt printer
// layer finds the queue, and whole print runs arrive as PDFs with the right pages, documents,
// paper sizes and photos in their places.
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
const std::string kPdfFolder = kState + "/pdf";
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

// Where cups-pdf puts the jobs: the queue's own folder, or, when AppArmor keeps cups-pdf from
// reading its per-queue settings, its built-in folder for the job's user.
std::vector<std::string> PdfFolders()
{
    std::vector<std::string> folders = {kPdfFolder};
    if (const passwd* user = getpwuid(geteuid()))
        folders.push_back(std::string("/var/spool/cups-pdf/") + user->pw_name);
    return folders;
}

std::set<std::string> Pdfs()
{
    std::set<std::string> found;
    for (const std::string& folder : PdfFolders()) {
        std::error_code error;
        for (const auto& item : fs::directory_iterator(folder, error)) {
            if (item.path().extension() == ".pdf")
                found.insert(item.path().string());
        }
    }
    return found;
}

bool QueueIdle()
{
    const auto run = RunCommand("lpstat -h '" + kState + "/cups.sock' -o " + kQueue + " 2>&1");
    return run.exitCode == 0 && run.output.empty();
}

// The PDFs that appeared since `before`, once `count` of them are there and the queue is idle.
std::vector<std::string> WaitForPdfs(const std::set<std::string>& before, std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::vector<std::string> fresh;
    while (std::chrono::steady_clock::now() < deadline) {
        fresh.clear();
        for (const std::string& pdf : Pdfs()) {
            if (before.count(pdf) == 0)
                fresh.push_back(pdf);
        }
        if (fresh.size() >= count && QueueIdle())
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

QImage RenderFirstPage(const std::string& pdf, const TempFolder& folder)
{
    const std::string out = folder / "page";
    RunCommand("pdftoppm -r 300 -f 1 -l 1 -singlefile -png '" + pdf + "' '" + out + "' 2>&1");
    return QImage(QString::fromStdString(out + ".png")).convertToFormat(QImage::Format_RGB32);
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

TEST_F(CupsPrinting, PassportSheetOfThreeIsOnePdfOfThreePagesWithThePhotosInPlace)
{
    AddPhoto(413, 531, 3);
    const auto before = Pdfs();
    ASSERT_TRUE(PrintSheets(state));
    const auto pdfs = WaitForPdfs(before, 1);
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(ReadPdfInfo(pdfs[0]).pages, 3);
    TempFolder render;
    const QImage page = RenderFirstPage(pdfs[0], render);
    ASSERT_FALSE(page.isNull());
    // The sheet is drawn at its own size from the page's corner, so a 300 dpi rendering shows the
    // photos where the sheet has them: (702, 63), (1235, 63), (702, 634), (1235, 634).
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

}  // namespace
}  // namespace kivrano
