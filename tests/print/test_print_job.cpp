// The print job against the recording printer layer: how a printer is reached, the paper it
// gets, the picture fitting and alignment, page files and the document's end.
#include "image/picture.h"
#include "print/print_job.h"
#include "print/printer_list.h"
#include "system/program_folders.h"
#include "tests/support/recording_print_backend.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace kivrano {
namespace {

using test::TempFolder;

class PrintJobTest : public ::testing::Test {
protected:
    PrintJobTest()
    {
        backend.AddPrinter("Kivrano-PDF", 300);
        backend.AddPrinter("Rolle", 600);
        backend.SetDefaultPrinter("Kivrano-PDF");
    }

    RecordingPrintBackend backend;
    ScopedPrintBackend scoped{backend};
};

TEST_F(PrintJobTest, NamedPrinterGetsTheCustomPaperWithoutADialog)
{
    CPrintJob job;
    ASSERT_TRUE(job.Open("Rolle", false, -1, true, 1020, 1520));
    const auto opens = backend.Of("open");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].how, "name");
    EXPECT_TRUE(opens[0].paper.custom);
    EXPECT_EQ(opens[0].paper.width, 1020);
    EXPECT_EQ(opens[0].paper.length, 1520);
    EXPECT_EQ(job.GetDeviceName(), "Rolle");
    EXPECT_EQ(job.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(job.GetDeviceCaps(90), 0);  // only the horizontal resolution is asked for
    EXPECT_TRUE(backend.DialogPresets().empty());
}

TEST_F(PrintJobTest, EmptyNameTakesTheDefaultPrinterAsItIs)
{
    CPrintJob job;
    ASSERT_TRUE(job.Open("", false, -1, true, 1020, 1520));
    const auto opens = backend.Of("open");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].how, "default");
    EXPECT_FALSE(opens[0].paper.custom);
    EXPECT_EQ(job.GetDeviceName(), "Kivrano-PDF");
}

TEST_F(PrintJobTest, DialogOpensOnThePresetAndTheChoiceWins)
{
    backend.AnswerDialog("Kivrano-PDF");
    CPrintJob job;
    ASSERT_TRUE(job.Open("Rolle", true, -1, false, 0, 0));
    ASSERT_EQ(backend.DialogPresets().size(), 1u);
    EXPECT_EQ(backend.DialogPresets()[0], "Rolle");
    EXPECT_EQ(job.GetDeviceName(), "Kivrano-PDF");
}

TEST_F(PrintJobTest, MissingPrinterFallsBackToTheDialogAndCancelFails)
{
    backend.CancelDialog();
    CPrintJob job;
    EXPECT_FALSE(job.Open("Abgebaut", false, -1, false, 0, 0));
    ASSERT_EQ(backend.DialogPresets().size(), 1u);
    EXPECT_EQ(backend.DialogPresets()[0], "Abgebaut");
    EXPECT_EQ(job.GetDeviceName(), "");
    EXPECT_EQ(job.GetDeviceCaps(LOGPIXELSX), 0);
    // A job without a printer takes every call without printing anything.
    job.StartDocument();
    job.StartPage();
    CPicture picture;
    picture.CreateBlank(10, 10);
    job.DrawPicture(picture, 0, 0, 10, 10, 0);
    job.EndDocument();
    job.Close();
    EXPECT_TRUE(backend.Of("draw").empty());
}

TEST_F(PrintJobTest, NoPrinterAtAllFails)
{
    RecordingPrintBackend empty;
    ScopedPrintBackend use_empty(empty);
    CPrintJob job;
    EXPECT_FALSE(job.Open("", false, -1, false, 0, 0));
    EXPECT_FALSE(job.Open("", true, -1, false, 0, 0));
    EXPECT_TRUE(empty.Events().empty());
}

struct FitCase {
    int width, height, box_width, box_height, align;
    PictureBox expected;
};

TEST(PictureFitting, KeepsTheAspectAndPlacesByAlignment)
{
    const FitCase cases[] = {
        // A wide picture in a square box: full width, free space above and below.
        {1000, 500, 600, 600, kAlignCentre, {0, 150, 600, 300}},
        {1000, 500, 600, 600, kAlignTop, {0, 0, 600, 300}},
        {1000, 500, 600, 600, kAlignBottom, {0, 300, 600, 300}},
        {1000, 500, 600, 600, kAlignLeft, {0, 150, 600, 300}},
        {1000, 500, 600, 600, kAlignBottomRight, {0, 300, 600, 300}},
        // A tall picture: full height, free space left and right.
        {500, 1000, 600, 600, kAlignCentre, {150, 0, 300, 600}},
        {500, 1000, 600, 600, kAlignLeft, {0, 0, 300, 600}},
        {500, 1000, 600, 600, kAlignRight, {300, 0, 300, 600}},
        {500, 1000, 600, 600, kAlignTopLeft, {0, 0, 300, 600}},
        {500, 1000, 600, 600, kAlignTopRight, {300, 0, 300, 600}},
        {500, 1000, 600, 600, kAlignBottomLeft, {0, 0, 300, 600}},
        {500, 1000, 600, 600, kAlignTop, {150, 0, 300, 600}},
        // Truncation of the drawn side and of half the free space.
        {3, 2, 100, 100, kAlignCentre, {0, 17, 100, 66}},
        // Enlarging is fitting too; an unknown code centres.
        {10, 10, 50, 30, 42, {10, 0, 30, 30}},
        // Nothing to draw.
        {0, 10, 50, 30, kAlignCentre, {0, 0, 0, 0}},
        {10, 10, 0, 30, kAlignCentre, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitPictureBox(c.width, c.height, 0, 0, c.box_width, c.box_height, c.align),
                  c.expected)
            << c.width << "x" << c.height << " in " << c.box_width << "x" << c.box_height
            << " code " << c.align;
    }
    EXPECT_EQ(FitPictureBox(1000, 500, 7, 9, 600, 600, kAlignCentre),
              (PictureBox{7, 159, 600, 300}));
}

TEST_F(PrintJobTest, PagesReachTheDeviceInOrderAndEmptyPicturesDrawNothing)
{
    CPrintJob job;
    ASSERT_TRUE(job.Open("Kivrano-PDF", false, -1, false, 0, 0));
    EXPECT_TRUE(job.StartDocument());
    CPicture picture;
    picture.CreateBlank(1000, 500);
    CPicture empty;
    for (int page = 0; page < 2; ++page) {
        job.StartPage();
        job.DrawPicture(picture, 0, 0, 600, 600, kAlignBottom);
        job.DrawPicture(empty, 0, 0, 600, 600, kAlignCentre);
        job.EndPage();
    }
    EXPECT_EQ(job.PageCount(), 2);
    job.EndDocument();
    EXPECT_FALSE(job.IsDocumentOpen());
    job.Close();
    std::vector<std::string> kinds;
    for (const auto& event : backend.Events())
        kinds.push_back(event.what);
    const std::vector<std::string> expected = {
        "open Kivrano-PDF", "doc Kivrano V2.4", "page",   "draw", "endpage", "page", "draw",
        "endpage",          "endpage",          "enddoc", "close"};
    EXPECT_EQ(kinds, expected);
    const auto draws = backend.Of("draw");
    EXPECT_EQ(draws[0].y, 300);
    EXPECT_EQ(draws[0].height, 300);
}

TEST_F(PrintJobTest, DestroyingAJobWithAnOpenDocumentEndsIt)
{
    {
        CPrintJob job;
        ASSERT_TRUE(job.Open("Kivrano-PDF", false, -1, false, 0, 0));
        job.StartDocument();
        job.StartPage();
    }
    ASSERT_GE(backend.Events().size(), 2u);
    EXPECT_EQ(backend.Count("enddoc"), 1);
    EXPECT_EQ(backend.Events().back().what, "close");
}

TEST_F(PrintJobTest, ReopeningEndsTheOpenDocumentFirst)
{
    CPrintJob job;
    ASSERT_TRUE(job.Open("Kivrano-PDF", false, -1, false, 0, 0));
    job.StartDocument();
    ASSERT_TRUE(job.Open("Rolle", false, -1, false, 0, 0));
    EXPECT_EQ(backend.Count("enddoc"), 1);
    EXPECT_EQ(job.GetDeviceName(), "Rolle");
}

TEST_F(PrintJobTest, CloseDeletesThePageFilesOfTheLastDocumentUpTo1000)
{
    TempFolder base;
    SetBaseFolder(base.Path());
    std::filesystem::create_directories(base / "tmp");
    for (const char* name :
         {"print001.jpg", "print999.jpg", "print1000.jpg", "print1001.jpg", "other.jpg"})
        test::WriteBytes(base / "tmp" + "/" + name, "x");
    CPrintJob job;
    ASSERT_TRUE(job.Open("Kivrano-PDF", false, -1, false, 0, 0));
    job.StartDocument();
    for (int page = 0; page < 1200; ++page)
        job.StartPage();
    job.EndDocument();
    job.Close();
    EXPECT_FALSE(std::filesystem::exists(base / "tmp/print001.jpg"));
    EXPECT_FALSE(std::filesystem::exists(base / "tmp/print999.jpg"));
    EXPECT_FALSE(std::filesystem::exists(base / "tmp/print1000.jpg"));
    EXPECT_TRUE(std::filesystem::exists(base / "tmp/print1001.jpg"));  // beyond the 1000 looked for
    EXPECT_TRUE(std::filesystem::exists(base / "tmp/other.jpg"));
    EXPECT_EQ(PageImageName(7), "print007.jpg");
    SetBaseFolder("");
}

TEST(PrinterList, CapsCutsAndComparesExactly)
{
    RecordingPrintBackend backend;
    ScopedPrintBackend scoped(backend);
    EXPECT_EQ(GetPrinterNames().size(), 0u);
    EXPECT_TRUE(PrinterExists(""));  // the system's default printer
    EXPECT_FALSE(PrinterExists("Kivrano-PDF"));
    backend.AddPrinter("Kivrano-PDF");
    backend.AddPrinter(std::string(150, 'L'));
    for (int i = 0; i < 40; ++i)
        backend.AddPrinter("Drucker " + std::to_string(i));
    const auto names = GetPrinterNames();
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(names[0], "Kivrano-PDF");
    EXPECT_EQ(names[1], std::string(99, 'L'));
    EXPECT_EQ(names[29], "Drucker 27");
    EXPECT_TRUE(PrinterExists("Kivrano-PDF"));
    EXPECT_FALSE(PrinterExists("kivrano-pdf"));
    EXPECT_FALSE(PrinterExists("Kivrano"));
    EXPECT_FALSE(PrinterExists("Drucker 35"));  // installed, but beyond the 30 names looked at

    char buffer[3 * 8];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    ASSERT_EQ(GetPrinterNames(buffer, 8, 3), 3);
    EXPECT_EQ(std::string(buffer, 8), std::string("Kivrano\0", 8));
    EXPECT_EQ(std::string(buffer + 8, 8), std::string("LLLLLLL\0", 8));
    EXPECT_EQ(std::string(buffer + 16, 8), std::string("Drucker", 7) + '\0');
    EXPECT_EQ(GetPrinterNames(nullptr, 8, 3), 0);
    EXPECT_EQ(GetPrinterNames(buffer, 0, 3), 0);
}

}  // namespace
}  // namespace kivrano
