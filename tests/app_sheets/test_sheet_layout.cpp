// The composed sheets: where the photos, the template photo, logo, certificate and date stamp
// land, the offsets, the portrait and special-format pictures and the white border.
#include "app/sheets/sheet_layout.h"
#include "tests/app_sheets/sheet_fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace kivrano {
namespace {

using test::DigitColour;
using test::IsRed;
using test::kCertificateColour;
using test::kLogoColour;
using test::kPhotoColour;
using test::kSeparatorColour;
using test::kWhite;
using test::NearColour;

DateTime Day(int day, int month, int year)
{
    DateTime date;
    date.day = static_cast<std::uint8_t>(day);
    date.month = static_cast<std::uint8_t>(month);
    date.year = static_cast<std::uint16_t>(year);
    return date;
}

struct Probe {
    const char* what;
    int x;
    int y;
    std::uint32_t colour;
};

void ExpectProbes(const CPicture& sheet, const std::vector<Probe>& probes)
{
    for (const Probe& probe : probes) {
        ASSERT_TRUE(probe.x >= 0 && probe.y >= 0 && probe.x < sheet.Width() &&
                    probe.y < sheet.Height())
            << probe.what << " outside the sheet";
        const std::uint32_t found = sheet.GetPixel(probe.x, probe.y);
        EXPECT_TRUE(NearColour(found, probe.colour))
            << probe.what << " at (" << probe.x << ", " << probe.y << "): 0x" << std::hex << found
            << " instead of 0x" << probe.colour;
    }
}

class PassportSheet : public test::SheetTest {
protected:
    CPicture Compose(const SheetOptions& options)
    {
        CPicture sheet;
        ComposeSheet(state, 0, options, sheet);
        return sheet;
    }
};

TEST_F(PassportSheet, EuBlockOnTheDefaultPrintFormat)
{
    AddLogoAndCertificate();
    AddPhoto("photo.bmp", 826, 1062);  // twice the passport size: the fit halves it
    SheetOptions options;
    options.date = Day(7, 3, 2007);
    const CPicture sheet = Compose(options);
    ASSERT_EQ(sheet.Width(), 1818);
    ASSERT_EQ(sheet.Height(), 1228);
    // Block at (169, 63); photos 413 x 531 at (702, 63), (1235, 63), (702, 634), (1235, 634).
    ExpectProbes(sheet, {
                            {"first photo, top left", 702, 63, kPhotoColour},
                            {"first photo, bottom right", 1114, 593, kPhotoColour},
                            {"left of the first photo", 701, 100, kWhite},
                            {"above the first photo", 800, 62, kWhite},
                            {"gap between the columns", 1120, 100, kWhite},
                            {"second photo", 1235, 63, kPhotoColour},
                            {"second photo, bottom right", 1647, 593, kPhotoColour},
                            {"right of the block", 1648, 300, kWhite},
                            {"gap between the rows", 800, 610, kWhite},
                            {"third photo", 702, 634, kPhotoColour},
                            {"fourth photo, bottom right", 1647, 1164, kPhotoColour},
                            {"below the block", 1647, 1165, kWhite},
                            {"template photo", 169 + 20, 634 + 20, kPhotoColour},
                            {"template crosshair", 169 + 80, 634 + 265, 0x0000FF},
                            {"template centre line", 169 + 159, 634 + 20, 0x0000FF},
                            {"template capsule top", 169 + 206, 634 + 35, 0x0000FF},
                            {"template capsule left side", 169 + 35, 634 + 250, 0x0000FF},
                            {"logo", 169, 63, kLogoColour},
                            {"logo, far corner", 169 + 411, 63 + 102,
                             kLogoColour},  // 1100 x 275 scaled to 412 x 103
                            {"below the logo", 169 + 200, 63 + 110, kWhite},
                            {"certificate", 169, 191, kCertificateColour},
                            {"certificate, far corner", 169 + 411, 191 + 399, kCertificateColour},
                        });
}

TEST_F(PassportSheet, DateStampIsTenGlyphs210PixelsWide)
{
    AddLogoAndCertificate();
    AddPhoto("photo.bmp", 413, 531);
    SheetOptions options;
    options.date = Day(7, 3, 2007);
    const CPicture sheet = Compose(options);
    // First glyph at (169 + 101, 63 + 469): 0 7 . 0 3 . 2 0 0 7.
    const int y = 532 + 16;
    std::vector<Probe> probes = {
        {"0", 270, y, DigitColour(0)},
        {"7", 293, y, DigitColour(7)},
        {"dot", 316, y, kSeparatorColour},
        {"0", 329, y, DigitColour(0)},
        {"3", 352, y, DigitColour(3)},
        {"dot", 375, y, kSeparatorColour},
        {"2", 388, y, DigitColour(2)},
        {"0", 411, y, DigitColour(0)},
        {"0", 434, y, DigitColour(0)},
        {"7", 457, y, DigitColour(7)},
        {"last column", 479, y, DigitColour(7)},
        {"after the stamp", 480, y, kCertificateColour},
        {"before the stamp", 269, y, kCertificateColour},
        {"glyph top row", 270, 532, DigitColour(0)},
        {"above the glyphs", 270, 531, kCertificateColour},
    };
    ExpectProbes(sheet, probes);
    EXPECT_EQ(DateStampDigits(Day(7, 3, 2007)), "07032007");
    EXPECT_EQ(DateStampDigits(Day(31, 12, 999)), "31120999");
}

TEST_F(PassportSheet, TimeStampOffsetMovesOnlyTheStamp)
{
    AddPhoto("photo.bmp", 413, 531);
    state.settings.time_stamp_offset_x = 10;
    state.settings.time_stamp_offset_y = -5;
    SheetOptions options;
    options.date = Day(1, 1, 2020);
    const CPicture sheet = Compose(options);
    ExpectProbes(sheet, {
                            {"first glyph moved", 280, 527, DigitColour(0)},
                            {"second glyph", 303, 527, DigitColour(1)},
                            {"left of the moved stamp", 279, 540, kWhite},
                            {"photos stay", 702, 63, kPhotoColour},
                        });
}

TEST_F(PassportSheet, MissingGlyphsLeaveTheStampOut)
{
    AddPhoto("photo.bmp", 413, 531);
    SetBitmapResourceSource([](int) { return std::span<const std::uint8_t>(); });
    SheetOptions options;
    options.date = Day(7, 3, 2007);
    const CPicture sheet = Compose(options);
    ASSERT_EQ(sheet.Width(), 1818);
    ExpectProbes(sheet, {{"no glyph", 270, 540, kWhite}, {"photo", 702, 63, kPhotoColour}});
}

TEST_F(PassportSheet, PrinterOffsetsWidenThePrintedSheetButNotTheSavedOne)
{
    AddPhoto("photo.bmp", 413, 531);
    SheetOptions printing;
    printing.offset_x = 20;
    printing.offset_y = 10;
    const CPicture printed = Compose(printing);
    ASSERT_EQ(printed.Width(), 1858);
    ASSERT_EQ(printed.Height(), 1248);
    // Block at ((1858 - 1479) / 2, (1248 - 1102) / 2) = (189, 73).
    ExpectProbes(printed,
                 {{"photo", 189 + 533, 73, kPhotoColour}, {"left of it", 189 + 532, 80, kWhite}});

    SheetOptions saving = printing;
    saving.for_saving = true;
    const CPicture saved = Compose(saving);
    EXPECT_EQ(saved.Width(), 1818);
    EXPECT_EQ(saved.Height(), 1228);
    ExpectProbes(saved, {{"photo", 702, 63, kPhotoColour}});
}

TEST_F(PassportSheet, PrivateHasTheTurnedLogoAndNoTemplateCertificateOrStamp)
{
    AddLogoAndCertificate();
    AddPhoto("photo.bmp", 413, 531);
    state.mode = FormatMode::PrivatePassport;
    SheetOptions options;
    options.date = Day(7, 3, 2007);
    for (bool for_saving : {false, true}) {
        options.for_saving = for_saving;
        const CPicture sheet = Compose(options);
        ASSERT_EQ(sheet.Width(), 1818);
        // The logo turned counter-clockwise: 275 x 1100 at (169, 63).
        ExpectProbes(sheet, {
                                {"logo top", 169, 63, kLogoColour},
                                {"logo bottom", 169 + 274, 63 + 1099, kLogoColour},
                                {"right of the logo", 169 + 276, 63 + 500, kWhite},
                                {"photos", 702, 634, kPhotoColour},
                                {"no template photo", 169 + 300, 634 + 20, kWhite},
                                {"no date stamp", 270 + 300, 540, kWhite},
                            });
    }
    // The private sheet keeps the offsets when it is saved.
    options.offset_x = 15;
    options.offset_y = 5;
    const CPicture saved = Compose(options);
    EXPECT_EQ(saved.Width(), 1848);
    EXPECT_EQ(saved.Height(), 1238);
}

class SingleSheet : public test::SheetTest {};

TEST_F(SingleSheet, PortraitFillsThePrintFormatTurned)
{
    AddPhoto("photo.bmp", 614, 909);  // the portrait format's aspect, half size
    state.mode = FormatMode::Portrait;
    CPicture sheet;
    ComposeSheet(state, 0, {}, sheet);
    EXPECT_EQ(sheet.Width(), 1818);
    EXPECT_EQ(sheet.Height(), 1228);
    ExpectProbes(sheet, {{"corner", 0, 0, kPhotoColour}, {"far corner", 1817, 1227, kPhotoColour}});

    SheetOptions offsets;
    offsets.offset_x = 30;
    offsets.offset_y = -10;
    ComposeSheet(state, 0, offsets, sheet);
    EXPECT_EQ(sheet.Width(), 1848);
    EXPECT_EQ(sheet.Height(), 1228);  // a negative offset counts as 0
    ExpectProbes(sheet, {{"left margin", 29, 500, kWhite}, {"picture", 30, 0, kPhotoColour}});
}

TEST_F(SingleSheet, SpecialFormatIsFittedAndTurnedWhenLandscape)
{
    AddPhoto("photo.bmp", 1200, 800);
    SelectSpecialFormat("Foto 6x4", 600, 400, 1, true);
    CPicture sheet;
    ComposeSheet(state, 0, {}, sheet);
    EXPECT_EQ(sheet.Width(), 400);
    EXPECT_EQ(sheet.Height(), 600);

    SheetOptions saving;
    saving.for_saving = true;
    ComposeSheet(state, 0, saving, sheet);
    EXPECT_EQ(sheet.Width(), 400);
    EXPECT_EQ(sheet.Height(), 600);

    SheetOptions offsets;
    offsets.offset_x = 12;
    offsets.offset_y = 7;
    ComposeSheet(state, 0, offsets, sheet);
    EXPECT_EQ(sheet.Width(), 1818 + 12);
    EXPECT_EQ(sheet.Height(), 1228 + 7);
    ExpectProbes(sheet, {{"margin", 11, 7, kWhite},
                         {"picture", 12, 7, kPhotoColour},
                         {"picture end", 12 + 399, 7 + 599, kPhotoColour},
                         {"after", 12 + 400, 7, kWhite}});
}

TEST_F(SingleSheet, WhiteBorderOnlyOnSpecialFormats)
{
    PhotoEntry& entry = AddPhoto("photo.bmp", 1818, 1228);
    entry.white_border = 2;  // trunc(2 x 11.8) = 23 pixels
    SelectSpecialFormat("Blatt", 1818, 1228, 1);
    CPicture sheet;
    ComposeSheet(state, 0, {}, sheet);
    ASSERT_EQ(sheet.Width(), 1818);
    ASSERT_EQ(sheet.Height(), 1228);
    ExpectProbes(sheet, {
                            {"left border", 22, 600, kWhite},
                            {"left edge of the picture", 23, 600, kPhotoColour},
                            {"right border", 1795, 600, kWhite},
                            {"right edge of the picture", 1794, 600, kPhotoColour},
                            {"top border", 900, 22, kWhite},
                            {"top edge of the picture", 900, 23, kPhotoColour},
                            {"bottom border", 900, 1205, kWhite},
                            {"bottom edge of the picture", 900, 1204, kPhotoColour},
                        });
    // Saving draws no border; neither do the passport and portrait sheets.
    SheetOptions saving;
    saving.for_saving = true;
    ComposeSheet(state, 0, saving, sheet);
    ExpectProbes(sheet, {{"saved corner", 0, 0, kPhotoColour}});
    state.mode = FormatMode::Portrait;
    entry.full_crop = {};
    ComposeSheet(state, 0, {}, sheet);
    ExpectProbes(sheet, {{"portrait corner", 0, 0, kPhotoColour}});
}

TEST(WhiteBorder, LeavesTheSheetWhenTheBorderTakesEverything)
{
    CPicture sheet;
    sheet.CreateBlank(40, 30, kPhotoColour);
    ApplyWhiteBorder(sheet, 2);  // 23 pixels on each side leave nothing inside
    EXPECT_EQ(sheet.Width(), 40);
    EXPECT_TRUE(NearColour(sheet.GetPixel(0, 0), kPhotoColour));
    ApplyWhiteBorder(sheet, 0);
    EXPECT_TRUE(NearColour(sheet.GetPixel(0, 0), kPhotoColour));
}

TEST_F(SingleSheet, FitInPhotoIsPaddedToTheFormatBeforeCutting)
{
    PhotoEntry& entry = AddPhoto("photo.bmp", 800, 800);
    entry.fit = true;
    SelectSpecialFormat("Quer", 800, 400, 1);
    FitCrop(state, entry);
    CPicture sheet;
    ComposeSheet(state, 0, {}, sheet);
    ASSERT_EQ(sheet.Width(), 800);
    ASSERT_EQ(sheet.Height(), 400);
    // The square photo padded to 2:1 keeps its whole height: white at both sides.
    ExpectProbes(sheet, {{"left padding", 10, 200, kWhite},
                         {"photo", 400, 200, kPhotoColour},
                         {"right padding", 789, 200, kWhite}});
}

TEST_F(SingleSheet, FixedFormatTurnsUprightCropsAcrossTheFormat)
{
    PhotoEntry& entry = AddPhoto("photo.bmp", 400, 600);
    state.fixed_format_mode = true;
    SelectSpecialFormat("Quer", 600, 400, 1);
    entry.full_crop = {0, 0, 400, 600};
    CPicture sheet;
    ComposeSheet(state, 0, {}, sheet);
    EXPECT_EQ(sheet.Width(), 600);
    EXPECT_EQ(sheet.Height(), 400);
}

// A photo that does not load (damaged, or gone with its stick) gives no sheet in any layout,
// printed or saved: a white sheet in its place would be printed and counted as done.
TEST_F(SingleSheet, PhotoThatDoesNotLoadGivesNoSheet)
{
    PhotoEntry& entry = AddPhoto("photo.bmp", 413, 531);
    test::WriteBytes(entry.file_path, "BM not a bitmap");
    entry.full_crop = {0, 0, 413, 531};
    SelectSpecialFormat("Foto 6x4", 600, 400, 1);
    for (const FormatMode mode : {FormatMode::EuPassport, FormatMode::PrivatePassport,
                                  FormatMode::Portrait, FormatMode::SpecialFormat}) {
        for (const bool saving : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + (saving ? " saved" : " printed"));
            state.mode = mode;
            SheetOptions options;
            options.for_saving = saving;
            CPicture sheet;
            sheet.CreateBlank(10, 10);
            EXPECT_EQ(ComposeSheet(state, 0, options, sheet), kSheetPhotoUnreadable);
            EXPECT_TRUE(sheet.IsEmpty());
        }
    }
    std::filesystem::remove(entry.file_path);
    state.mode = FormatMode::EuPassport;
    CPicture sheet;
    EXPECT_EQ(ComposeSheet(state, 0, {}, sheet), kSheetPhotoUnreadable);
}

TEST_F(SingleSheet, PrintFormatWithoutAreaFallsBackToTheDefault)
{
    AddPhoto("photo.bmp", 614, 909);
    state.settings.print_format_x = 0;  // an init.txt of three lines
    state.settings.print_format_y = 0;
    state.portrait_width = 0;
    state.portrait_height = 0;
    for (FormatMode mode :
         {FormatMode::EuPassport, FormatMode::PrivatePassport, FormatMode::Portrait}) {
        state.mode = mode;
        state.list.entries[0].full_crop = {};
        CPicture sheet;
        ComposeSheet(state, 0, {}, sheet);
        EXPECT_EQ(sheet.Width(), 1818) << static_cast<int>(mode);
        EXPECT_EQ(sheet.Height(), 1228) << static_cast<int>(mode);
    }
}

TEST_F(SingleSheet, EntryOutsideTheListOrNoSelectedFormatGivesNothing)
{
    AddPhoto("photo.bmp", 413, 531);
    CPicture sheet;
    ComposeSheet(state, 5, {}, sheet);
    EXPECT_TRUE(sheet.IsEmpty());
    state.mode = FormatMode::SpecialFormat;
    state.selected_special_format = 3;  // no such format
    ComposeSheet(state, 0, {}, sheet);
    EXPECT_TRUE(sheet.IsEmpty());
}

}  // namespace
}  // namespace kivrano
