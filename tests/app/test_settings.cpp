// The settings files: defaults, every line of init.txt, format.txt and korrektur.txt, exact
// written texts, round trips in Windows-1252, and bad input on reading and writing.
#include "app/settings/settings.h"
#include "system/program_folders.h"
#include "tests/support/case_label.h"
#include "tests/support/german_locale.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kivrano {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
namespace fs = std::filesystem;

// A program folder of its own for each test, with helpers for the files of its ini folder.
class SettingsFiles : public ::testing::Test {
protected:
    // Each test gets its own temporary base folder, so ReadSettings and WriteSettings work on
    // base_/ini and no test sees the files of another.
    void SetUp() override { SetBaseFolder(base_.Path()); }

    std::string Ini(const std::string& name) const { return base_ / ("ini/" + name); }
    // The ini folder is created first, since the file written here may be the first one in it.
    void PutIni(const std::string& name, std::string_view bytes)
    {
        fs::create_directories(base_ / "ini");
        WriteBytes(Ini(name), bytes);
    }
    // ExpectDefaults checks the four seeded fields. A reader that left a field untouched fails
    // even when there are no files to read.
    void Read()
    {
        // Start from values that the reader must overwrite.
        settings_.fixed_format_mode = true;
        settings_.fixed_format_index = 4;
        settings_.special_format_count = 3;
        auto_correction_.brightness = 9;
        base_corrections_.red = 9;
        ReadSettings(settings_, auto_correction_, base_corrections_);
    }
    // These are the values that hold when nothing is read: a 1818 x 1228 print format, automatic
    // update on, no rotation, and no names, printers, formats or corrections.
    void ExpectDefaults() const
    {
        EXPECT_EQ(settings_.print_format_x, 1818);
        EXPECT_EQ(settings_.print_format_y, 1228);
        EXPECT_TRUE(settings_.automatic_update);
        EXPECT_EQ(settings_.default_rotation, 0);
        EXPECT_FALSE(settings_.special_formats_on);
        EXPECT_EQ(settings_.special_format_count, 0);
        EXPECT_EQ(settings_.logo_name, "");
        EXPECT_EQ(settings_.certificate_name, "");
        EXPECT_EQ(settings_.excluded_usb_letters, "");
        for (const PrinterSlot& printer : settings_.printers) {
            EXPECT_EQ(printer.name, "");
            EXPECT_EQ(printer.resolution, 0);
            EXPECT_EQ(printer.max_width, 0);
        }
        EXPECT_FALSE(settings_.fixed_format_mode);
        EXPECT_EQ(settings_.fixed_format_index, 0);
        EXPECT_TRUE(IsNoCorrection(auto_correction_));
        EXPECT_TRUE(IsNoCorrection(base_corrections_));
    }

    TempFolder base_;
    Settings settings_;
    CorrectionValues auto_correction_;
    CorrectionValues base_corrections_;
};

// These are the eleven CRLF lines of init.txt in their order: three printer lines, print format,
// excluded USB letters, logo, certificate, time stamp offset, update, rotation and special
// formats. The second printer's name holds "(CHR 44)", which the reader turns into a comma.
constexpr const char* kFullInit =
    "Canon SELPHY,300,12,-8,15.2,40; Drucker 1 (Standarddrucker): Name\r\n"
    "Roll(CHR 44) links,600,0,0,0.0,-5; Drucker 2\r\n"
    ",0,0,0,0.0,0; Drucker 3\r\n"
    "1800,1200; Druckformat: Pixel-X, Pixel-Y\r\n"
    "abc; Ausgeschlossene Laufwerksbuchstaben f\xFCr USB\r\n"
    "1; Logo (0,1), Logoname: 'logo.bmp'\r\n"
    "1; Zertifikat (0,1), Zertifikatname: 'zertifikat.bmp'\r\n"
    "-20,35; Zeitstempel-Offset (Abweichung vom \xF6sterr.Zert.): Pixel-X, Pixel-Y\r\n"
    "0; Automatische Update-Funktion (0,1)\r\n"
    "1; Drehen (0..nein, 1..im UZS, 2..gegen den UZS)\r\n"
    "1; Sonderformate (0,1), Die Formatbeschreibungen stehen in format.txt\r\n";

// With no files at all, every seeded value from Read must go back to its default.
TEST_F(SettingsFiles, NoIniFolderGivesDefaults)
{
    Read();
    ExpectDefaults();
}

// format.txt holds one format so that the "1" on the special-formats line can stay in force; a
// format.txt with no format switches it off.
TEST_F(SettingsFiles, EveryLineOfInitTxtIsRead)
{
    PutIni("init.txt", kFullInit);
    PutIni("format.txt", "Pass,413,531,1,0;\r\n");
    Read();
    const PrinterSlot& first = settings_.printers[0];
    EXPECT_EQ(first.name, "Canon SELPHY");
    EXPECT_EQ(first.resolution, 300);
    EXPECT_EQ(first.offset_x, 12);
    EXPECT_EQ(first.offset_y, -8);
    EXPECT_DOUBLE_EQ(first.max_width, 15.2);
    EXPECT_EQ(first.extra_length, 40);
    EXPECT_EQ(settings_.printers[1].name, "Roll, links");
    EXPECT_EQ(settings_.printers[1].extra_length, -5);
    EXPECT_EQ(settings_.printers[2].name, "");
    EXPECT_EQ(settings_.print_format_x, 1800);
    EXPECT_EQ(settings_.print_format_y, 1200);
    // The letters "abc" come back upper-cased.
    EXPECT_EQ(settings_.excluded_usb_letters, "ABC");
    EXPECT_EQ(settings_.logo_name, "logo.bmp");
    EXPECT_EQ(settings_.certificate_name, "zertifikat.bmp");
    EXPECT_EQ(settings_.time_stamp_offset_x, -20);
    EXPECT_EQ(settings_.time_stamp_offset_y, 35);
    EXPECT_FALSE(settings_.automatic_update);
    EXPECT_EQ(settings_.default_rotation, 1);
    EXPECT_TRUE(settings_.special_formats_on);
    EXPECT_FALSE(settings_.fixed_format_mode);
    EXPECT_EQ(settings_.fixed_format_index, 0);
}

// Lines past the third read as empty, so the print format becomes 0 x 0 rather than the 1818 x
// 1228 default, and update ends up off.
TEST_F(SettingsFiles, ThreeLineInitTxtReadsTheMissingLinesAsEmpty)
{
    PutIni("init.txt", "A,1,2,3,4.5,6;\nB;\nC;\n");
    Read();
    EXPECT_EQ(settings_.printers[0].name, "A");
    EXPECT_EQ(settings_.printers[2].name, "C");
    EXPECT_EQ(settings_.print_format_x, 0);
    EXPECT_EQ(settings_.print_format_y, 0);
    EXPECT_FALSE(settings_.automatic_update);
    EXPECT_EQ(settings_.default_rotation, 0);
    EXPECT_EQ(settings_.logo_name, "");
}

TEST_F(SettingsFiles, ExcludedLettersAreCutTo29AndUpperCased)
{
    std::string init = kFullInit;
    std::string long_letters = std::string(35, 'x') + "; comment";
    // Only the data and comment of the letters line are replaced; its CRLF stays. The replaced
    // length runs from "abc" up to the next CRLF.
    init.replace(init.find("abc; Aus"),
                 init.find("\r\n", init.find("abc; Aus")) - init.find("abc; Aus"), long_letters);
    PutIni("init.txt", init);
    Read();
    EXPECT_EQ(settings_.excluded_usb_letters, std::string(29, 'X'));
}

// value is written on the logo, certificate, update, rotation and special-formats lines at once.
// rotation_written is what InitFileText puts back on the rotation line.
struct SwitchCase {
    const char* value;     // what line 6, 7, 9, 10 and 11 hold
    bool logo;             // line 6 (and 7 the same way)
    bool update;           // line 9
    int rotation;          // line 10
    bool special_formats;  // line 11
    const char* rotation_written;
};

// gtest prints a parameter through this overload when it reports a failing case.
void PrintTo(const SwitchCase& c, std::ostream* out)
{
    *out << test::CaseLabel(c.value);
}

class SwitchLines : public SettingsFiles, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchLines, ValuesAndTheVariantWrittenBack)
{
    const SwitchCase& c = GetParam();
    std::string v = c.value;
    // The printer lines are empty, the print format is 1,1 and the letters are "D", so only the
    // switch lines vary between cases.
    PutIni("init.txt", ",0,0,0,0,0\n,0,0,0,0,0\n,0,0,0,0,0\n1,1\nD\n" + v + "; logo\n" + v +
                           "; cert\n0,0\n" + v + "; update\n" + v + "; turn\n" + v + "; formats\n");
    PutIni("format.txt", "F,1,1,1,0\n");
    Read();
    EXPECT_EQ(settings_.logo_name, c.logo ? "logo.bmp" : "");
    EXPECT_EQ(settings_.certificate_name, c.logo ? "zertifikat.bmp" : "");
    EXPECT_EQ(settings_.automatic_update, c.update);
    EXPECT_EQ(settings_.default_rotation, c.rotation);
    EXPECT_EQ(settings_.special_formats_on, c.special_formats);

    std::string text = InitFileText(settings_);
    EXPECT_NE(text.find(std::string("\n") + c.rotation_written +
                        "; Drehen (0..nein, 1..im UZS, 2..gegen den UZS)\n"),
              std::string::npos);
    // Writing and reading back must give the same values as the first read.
    ASSERT_EQ(WriteSettings(settings_), 0);
    Settings again;
    CorrectionValues a, b;
    ReadSettings(again, a, b);
    EXPECT_EQ(again.default_rotation, c.rotation);
    EXPECT_EQ(again.automatic_update, c.update);
    EXPECT_EQ(again.logo_name, settings_.logo_name);
    EXPECT_EQ(again.special_formats_on, c.special_formats);
}

// File value "2" reads as rotation 3 and is written back as "2", while "3" reads as rotation 0.
// Only "1", with or without a leading space, turns on the logo and special formats. Any number
// other than 0 turns on update, and "yes" and "" count as 0.
INSTANTIATE_TEST_SUITE_P(Values, SwitchLines,
                         ::testing::Values(SwitchCase{"0", false, false, 0, false, "0"},
                                           SwitchCase{"1", true, true, 1, true, "1"},
                                           SwitchCase{"2", false, true, 3, false, "2"},
                                           SwitchCase{"3", false, true, 0, false, "0"},
                                           SwitchCase{" 1", true, true, 1, true, "1"},
                                           SwitchCase{"yes", false, false, 0, false, "0"},
                                           SwitchCase{"", false, false, 0, false, "0"}));

TEST_F(SettingsFiles, VisumFormatLine)
{
    PutIni("format.txt",
           "Visum 5x5,591,591,2,1;      Format, Pixel X, Pixel Y, Standarddrucker Nr., "
           "Querformat\r\n");
    // The fifth field set to 1 makes the format landscape.
    Read();
    ASSERT_EQ(settings_.special_format_count, 1);
    const SpecialFormat& visum = settings_.special_formats[0];
    EXPECT_EQ(visum.name, "Visum 5x5");
    EXPECT_EQ(visum.pixel_x, 591);
    EXPECT_EQ(visum.pixel_y, 591);
    EXPECT_EQ(visum.printer_number, 2);
    EXPECT_TRUE(visum.landscape);
}

TEST_F(SettingsFiles, FormatTxtOfOnlyCommentsSwitchesSpecialFormatsOff)
{
    PutIni("init.txt", kFullInit);  // line 11 says 1
    // Comment lines and blank lines hold no format, so the count is 0 and the special-formats
    // switch goes off even though init.txt says 1.
    PutIni("format.txt", "; nothing here\r\n\r\n;Visum,1,1,1,1\n\n");
    Read();
    EXPECT_EQ(settings_.special_format_count, 0);
    EXPECT_FALSE(settings_.special_formats_on);
}

TEST_F(SettingsFiles, FormatTableKeepsThirtyAndCutsNames)
{
    std::string text;
    for (int i = 0; i < 35; ++i)
        text += "F" + std::to_string(i) + "," + std::to_string(i) + ",2,0,0\n";
    // Two special lines go in front of the 35 generated ones. The 120-character name is cut to 99,
    // the second name is a single space, and with a table of 30 the last entry kept is F27, at 2 +
    // 27 = 29.
    text = std::string(120, 'n') + ",7,8,3,2\n" + " ,1,1,1,1\n" + text;
    PutIni("format.txt", text);
    Read();
    ASSERT_EQ(settings_.special_format_count, 30);
    EXPECT_EQ(settings_.special_formats[0].name, std::string(99, 'n'));
    EXPECT_FALSE(settings_.special_formats[0].landscape);  // 2 is not 1
    EXPECT_EQ(settings_.special_formats[1].name, " ");     // fields are not trimmed
    EXPECT_EQ(settings_.special_formats[29].name, "F27");
}

TEST_F(SettingsFiles, CorrectionValuesAreReadInFileOrder)
{
    // The file order is brightness, red, green, blue, contrast, sharpness, tone-correction flag,
    // highlights, shadows and colour dominance. fine_rotation is not in the file, and
    // base_corrections_ is not read from korrektur.txt.
    PutIni("korrektur.txt", "1,-2,3,-4,5,6,1,7,8,-9; rest\n");
    Read();
    EXPECT_EQ(auto_correction_.brightness, 1);
    EXPECT_EQ(auto_correction_.red, -2);
    EXPECT_EQ(auto_correction_.green, 3);
    EXPECT_EQ(auto_correction_.blue, -4);
    EXPECT_EQ(auto_correction_.contrast, 5);
    EXPECT_EQ(auto_correction_.sharpness, 6);
    EXPECT_TRUE(auto_correction_.tone_correction);
    EXPECT_EQ(auto_correction_.highlights, 7);
    EXPECT_EQ(auto_correction_.shadows, 8);
    EXPECT_EQ(auto_correction_.colour_dominance, -9);
    EXPECT_EQ(auto_correction_.fine_rotation, 0);
    EXPECT_TRUE(IsNoCorrection(base_corrections_));
}

TEST_F(SettingsFiles, WrittenTextsAreExact)
{
    Settings settings;
    // The text uses LF endings; the file written from it has CRLF.
    EXPECT_EQ(
        InitFileText(settings),
        ",0,0,0,0.0,0; Drucker 1 (Standarddrucker): Name, Aufl\u00f6sung, Offset X, Offset Y, "
        "max.Breite(cm), Zusatzl\u00e4nge(mm)\n"
        ",0,0,0,0.0,0; Drucker 2: Name, Aufl\u00f6sung, Offset X, Offset Y, max.Breite(cm), "
        "Zusatzl\u00e4nge(mm)\n"
        ",0,0,0,0.0,0; Drucker 3: Name, Aufl\u00f6sung, Offset X, Offset Y, max.Breite(cm), "
        "Zusatzl\u00e4nge(mm)\n"
        "1818,1228; Druckformat: Pixel-X, Pixel-Y\n"
        "; Ausgeschlossene Laufwerksbuchstaben f\u00fcr USB\n"
        "0; Logo (0,1), Logoname: 'logo.bmp'\n"
        "0; Zertifikat (0,1), Zertifikatname: 'zertifikat.bmp'\n"
        "0,0; Zeitstempel-Offset (Abweichung vom \u00f6sterr.Zert.): Pixel-X, Pixel-Y\n"
        "1; Automatische Update-Funktion (0,1)\n"
        "0; Drehen (0..nein, 1..im UZS, 2..gegen den UZS)\n"
        "0; Sonderformate (0,1), Die Formatbeschreibungen stehen in format.txt\n");

    settings.special_formats[0] = {"Visum 5x5", 591, 591, 2, true};
    settings.special_formats[1] = {"Pass", 413, 531, 0, false};
    settings.special_format_count = 2;
    EXPECT_EQ(FormatFileText(settings),
              "Visum 5x5,591,591,2,1;      Format, Pixel X, Pixel Y, Standarddrucker Nr., "
              "Querformat\n"
              "Pass,413,531,0,0;      Format, Pixel X, Pixel Y, Standarddrucker Nr., Querformat\n");

    // The seventh written field is the tone-correction flag as 1 or 0. The ninth initialiser does
    // not appear in the text.
    CorrectionValues values{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, true};
    EXPECT_EQ(CorrectionFileText(values), "1,2,3,4,5,6,1,7,8,10;\n");
    values.tone_correction = false;
    EXPECT_EQ(CorrectionFileText(values), "1,2,3,4,5,6,0,7,8,10;\n");
}

TEST_F(SettingsFiles, RoundTripKeepsUmlautsCommasAndWritesWindows1252WithCrLf)
{
    Settings settings;
    // The name holds umlauts and a comma, and the third printer's name holds a semicolon; all of
    // them come back unchanged.
    settings.printers[0] = {"Dr\u00fccker, K\u00fcche", 300, -3, 4, 12.5, -7};
    settings.printers[2] = {"Third;one", 1200, 0, 0, 0, 999};
    settings.print_format_x = 2000;
    settings.print_format_y = 1500;
    settings.excluded_usb_letters = "CDE";
    settings.logo_name = "logo.bmp";
    settings.time_stamp_offset_x = -1200;
    settings.time_stamp_offset_y = 1200;
    settings.automatic_update = false;
    settings.default_rotation = 3;
    settings.special_formats_on = true;
    settings.special_formats[0] = {"Gr\u00f6\u00dfe 3,5\u00d74,5", 413, 531, 1, false};
    settings.special_formats[1] = {"Visum (CHR 44) \u20ac", 591, 591, 3, true};
    settings.special_format_count = 2;
    ASSERT_EQ(WriteSettings(settings), 0);
    CorrectionValues values{-1, 2, -3, 4, -5, 6, 0, 8, 9, -10, true};
    ASSERT_EQ(WriteAutoCorrection(values), 0);

    std::string init = ReadBytes(Ini("init.txt"));
    EXPECT_NE(init.find("Aufl\xF6sung"), std::string::npos);
    // In the file the comma is escaped as "(CHR 44)", and each umlaut is a single Windows-1252
    // byte.
    EXPECT_NE(init.find("Dr\xFC"
                        "cker(CHR 44) K\xFC"
                        "che,300,-3,4,12.5,-7; Drucker 1"),
              std::string::npos);
    // The first LF follows a CR directly, and the counts show that every one of the 11 lines ends
    // that way.
    EXPECT_EQ(init.find('\n'), init.find("\r\n") + 1);
    EXPECT_EQ(std::count(init.begin(), init.end(), '\n'), 11);
    EXPECT_EQ(std::count(init.begin(), init.end(), '\r'), 11);
    std::string format = ReadBytes(Ini("format.txt"));
    EXPECT_EQ(format.substr(0, format.find(';')),
              "Gr\xF6\xDF"
              "e 3(CHR 44)5\xD7"
              "4(CHR 44)5,413,531,1,0");

    Read();
    EXPECT_EQ(settings_.printers[0].name, settings.printers[0].name);
    EXPECT_DOUBLE_EQ(settings_.printers[0].max_width, 12.5);
    EXPECT_EQ(settings_.printers[0].extra_length, -7);
    EXPECT_EQ(settings_.printers[2].name, "Third;one");
    EXPECT_EQ(settings_.printers[2].resolution, 1200);
    EXPECT_EQ(settings_.print_format_x, 2000);
    EXPECT_EQ(settings_.excluded_usb_letters, "CDE");
    EXPECT_EQ(settings_.logo_name, "logo.bmp");
    // Only the logo name was set, so the certificate name reads back empty.
    EXPECT_EQ(settings_.certificate_name, "");
    EXPECT_EQ(settings_.time_stamp_offset_x, -1200);
    EXPECT_EQ(settings_.time_stamp_offset_y, 1200);
    EXPECT_FALSE(settings_.automatic_update);
    EXPECT_EQ(settings_.default_rotation, 3);
    EXPECT_TRUE(settings_.special_formats_on);
    ASSERT_EQ(settings_.special_format_count, 2);
    EXPECT_EQ(settings_.special_formats[0].name, settings.special_formats[0].name);
    // A name that already holds the text "(CHR 44)" reads back as that text, not as a comma.
    EXPECT_EQ(settings_.special_formats[1].name, "Visum (CHR 44) \u20ac");
    EXPECT_TRUE(settings_.special_formats[1].landscape);
    values.fine_rotation = 0;  // never stored
    EXPECT_EQ(auto_correction_, values);
}

TEST_F(SettingsFiles, NamesWhoseBytesLookLikeUtf8SurviveTheRoundTrip)
{
    // Windows-1252 bytes C3 A4 and EF BB BF also form UTF-8 ("ä" and a byte-order mark); they
    // must stay the characters they were written as.
    PutIni("format.txt", "\xEF\xBB\xBFX,1,1,1,0\r\n\xC3\xA4,2,2,1,0\r\n");
    // Each byte reads as one Windows-1252 character, so the first name starts with three
    // characters rather than a byte-order mark.
    Read();
    ASSERT_EQ(settings_.special_format_count, 2);
    EXPECT_EQ(settings_.special_formats[0].name, "\u00EF\u00BB\u00BFX");
    EXPECT_EQ(settings_.special_formats[1].name, "\u00C3\u00A4");
    ASSERT_EQ(WriteSettings(settings_), 0);
    EXPECT_EQ(ReadBytes(Ini("format.txt")).substr(0, 4), "\xEF\xBB\xBFX");
    Settings first = settings_;
    Read();
    EXPECT_EQ(settings_.special_formats[0].name, first.special_formats[0].name);
    EXPECT_EQ(settings_.special_formats[1].name, first.special_formats[1].name);
}

// With every CR removed, the same eleven lines must read to the same values.
TEST_F(SettingsFiles, LfOnlyFilesReadLikeCrLf)
{
    std::string init = kFullInit;
    for (std::size_t at; (at = init.find('\r')) != std::string::npos;)
        init.erase(at, 1);
    PutIni("init.txt", init);
    PutIni("format.txt", "Pass,413,531,1,0;\n");
    Read();
    EXPECT_EQ(settings_.printers[0].name, "Canon SELPHY");
    EXPECT_EQ(settings_.printers[0].extra_length, 40);
    EXPECT_EQ(settings_.print_format_y, 1200);
    EXPECT_TRUE(settings_.special_formats_on);
}

// Formats whose names were emptied are dropped on saving. With none left, format.txt is deleted
// and the count and switch in settings_ are reset as well.
TEST_F(SettingsFiles, SavingWithEveryFormatNameEmptiedDeletesFormatTxt)
{
    PutIni("format.txt", "A,1,1,1,0\nB,2,2,1,0\n");
    Read();
    ASSERT_EQ(settings_.special_format_count, 2);
    settings_.special_formats[0].name.clear();
    settings_.special_formats[1].name.clear();
    settings_.special_formats_on = true;
    ASSERT_EQ(WriteSettings(settings_), 0);
    EXPECT_FALSE(fs::exists(Ini("format.txt")));
    EXPECT_TRUE(fs::exists(Ini("init.txt")));
    EXPECT_EQ(settings_.special_format_count, 0);
    // Without formats the switch is written off, as the next read finds it.
    EXPECT_FALSE(settings_.special_formats_on);
    // The special-formats line, with 0, follows a CRLF in the written init.txt.
    EXPECT_NE(ReadBytes(Ini("init.txt")).find("\r\n0; Sonderformate"), std::string::npos);
}

// WriteSettings packs the table in settings: the empty name and the negative size are dropped, the
// order of A and D is kept, and the slot left free is cleared.
TEST_F(SettingsFiles, SavingCompactsTheTableToTheFormatsWritten)
{
    Settings settings;
    settings.special_formats[0] = {"A", 10, 10, 1, false};
    settings.special_formats[1] = {"", 20, 20, 1, false};
    settings.special_formats[2] = {"C", -1, 30, 1, false};  // negative size: not written
    settings.special_formats[3] = {"D", 0, 0, 2, true};     // free size is written
    settings.special_format_count = 4;
    ASSERT_EQ(WriteSettings(settings), 0);
    ASSERT_EQ(settings.special_format_count, 2);
    EXPECT_EQ(settings.special_formats[0].name, "A");
    EXPECT_EQ(settings.special_formats[1].name, "D");
    EXPECT_EQ(settings.special_formats[2].name, "");
    Read();
    ASSERT_EQ(settings_.special_format_count, 2);
    EXPECT_EQ(settings_.special_formats[1].name, "D");
    EXPECT_TRUE(settings_.special_formats[1].landscape);
}

struct BadFileCase {
    const char* label;
    std::string bytes;
};

void PrintTo(const BadFileCase& c, std::ostream* out)
{
    *out << c.label;
}

class BadSettingsFiles : public SettingsFiles, public ::testing::WithParamInterface<BadFileCase> {};

// The same bytes go into all three files. Each file must be read as if it were missing, so the
// defaults stay.
TEST_P(BadSettingsFiles, ReadAsMissingSoDefaultsStay)
{
    for (const char* name : {"init.txt", "format.txt", "korrektur.txt"})
        PutIni(name, GetParam().bytes);
    Read();
    ExpectDefaults();
}

// A fixed seed makes the 4096 bytes the same on every run; each byte is bits 16 to 23 of the
// state, and byte 100 is forced to NUL.
std::string Garbage()
{
    std::string bytes(4096, '\0');
    unsigned state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    bytes[100] = '\0';
    return bytes;
}

// 10 << 20 is 10485760 bytes of '7' with no line end. The NUL case gives its length, 8, so the NUL
// and the CRLF after it are kept.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BadSettingsFiles,
    ::testing::Values(BadFileCase{"BinaryGarbage", Garbage()},
                      BadFileCase{"TenMegabyteLine", std::string(10 << 20, '7')},
                      BadFileCase{"NulInText", std::string("1,1,1\0\r\n", 8)}));

// A damaged line costs only itself: an over-long comment line or a NUL byte is cut, and every
// other line is read as usual.
TEST_F(SettingsFiles, LongLinesAndNulBytesAreCutAndTheOtherLinesRead)
{
    struct Damage {
        const char* label;
        std::size_t line;  // from 0
        std::string replacement;
    };
    // Index 11 is past the last of the eleven lines, so it is appended. Index 4 is the letters
    // line and index 9 the rotation line; the explicit length of 9 keeps the NUL and the bytes
    // after it.
    const std::vector<Damage> damages = {
        {"LongCommentAfterTheLastLine", 11, "; " + std::string(5000, 'c')},
        {"LongDataLineInTheMiddle", 4, std::string(4000, 'x')},
        {"NulInTheRotationLine", 9, std::string("1\0garbage", 9)},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.label);
        std::string text = kFullInit;
        std::vector<std::string> lines;
        // The split relies on every line of kFullInit ending in CRLF, and the +2 keeps that CRLF
        // with its line.
        for (std::size_t begin = 0; begin < text.size();) {
            std::size_t end = text.find("\r\n", begin) + 2;
            lines.push_back(text.substr(begin, end - begin));
            begin = end;
        }
        if (damage.line < lines.size())
            lines[damage.line] = damage.replacement + "\r\n";
        else
            lines.push_back(damage.replacement + "\r\n");
        std::string bytes;
        for (const std::string& line : lines)
            bytes += line;
        PutIni("init.txt", bytes);
        Read();
        EXPECT_EQ(settings_.printers[0].name, "Canon SELPHY");
        EXPECT_EQ(settings_.print_format_x, 1800);
        EXPECT_EQ(settings_.logo_name, "logo.bmp");
        EXPECT_EQ(settings_.default_rotation, 1);
        EXPECT_FALSE(settings_.automatic_update);
        // The over-long letters line is still read, cut to 29 and upper-cased.
        if (damage.line == 4) {
            EXPECT_EQ(settings_.excluded_usb_letters, std::string(29, 'X'));
        }
    }
}

// Saving what was read gives a file that reads back to itself: a second save writes the same
// bytes. Long escaped names are cut by whole characters before the line limit, never inside a
// "(CHR n)" group and never at the cost of the numbers after them.
class SavingTwice : public SettingsFiles {
protected:
    // Reads the ini folder, saves, reads and saves again; returns the two init.txt and
    // format.txt contents.
    std::pair<std::string, std::string> SaveTwice()
    {
        // The second round reads the file just written. If writing and reading are stable, it
        // writes the same bytes again.
        Read();
        EXPECT_EQ(WriteSettings(settings_), 0);
        const std::string first = ReadBytes(Ini("init.txt")) + "|" + ReadBytes(Ini("format.txt"));
        Read();
        EXPECT_EQ(WriteSettings(settings_), 0);
        const std::string second = ReadBytes(Ini("init.txt")) + "|" + ReadBytes(Ini("format.txt"));
        return {first, second};
    }
};

TEST_F(SavingTwice, GivesTheSameFile)
{
    // Repeats piece the given number of times, to build escaped names longer than a line allows.
    auto repeat = [](std::string_view piece, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += piece;
        return out;
    };
    struct Case {
        const char* label;
        std::string init;
        std::string format;
    };
    const std::vector<Case> cases = {
        {"CarriageReturnsInAPrinterName", repeat("(CHR 13)", 60) + ",300,1,2,15.2,40\r\n", ""},
        {"CommasAndSemicolonsAtTheNameLimit",
         repeat("a(CHR 44)(CHR 59)", 40) + ",600,0,0,0.0,5\r\n", ""},
        {"LongNameOfPlainLetters", std::string(150, 'n') + ",1200,-5,5,2.5,1\r\n", ""},
        {"OpenGroupLookalikes", repeat("(CHR 40)CHR ", 30) + ",300,0,0,0,0\r\n", ""},
        // The line's room ends just after the '(' of an open group: the cut name must be
        // escaped as cut, or the '(' is written as a group once and plainly the next time.
        {"OpenGroupCutByTheLineRoom",
         "aaaaa" + repeat("(CHR 13)", 34) + "(CHR 1,300,0,0,0,0\r\n", ""},
        {"UmlautsInTheLetterLine", "\r\n\r\n\r\n\r\n" + repeat("\xDF\xE4", 20) + "\r\n", ""},
        {"FormatNames", kFullInit,
         repeat("(CHR 10)x", 50) + ",413,531,1,1\r\n" + repeat("(CHR 13)", 99) + ",1,1,0,0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PutIni("init.txt", c.init);
        // The cases share one ini folder, so a format.txt left by an earlier case is removed.
        if (c.format.empty())
            std::filesystem::remove(Ini("format.txt"));
        else
            PutIni("format.txt", c.format);
        const auto [first, second] = SaveTwice();
        EXPECT_EQ(first, second);
    }
}

// The numbers after a long escaped name stay on their line.
TEST_F(SavingTwice, LongNamesLeaveTheNumbersIntact)
{
    Settings settings;
    // 99 CRs or 99 commas escape to far more than a line holds, so the names come back shorter but
    // not empty. The numbers after them must still read correctly.
    settings.printers[0] = {std::string(99, '\r'), 300, 12, -8, 15.2, 40};
    settings.special_formats[0] = {std::string(99, ','), 413, 531, 2, true};
    settings.special_format_count = 1;
    ASSERT_EQ(WriteSettings(settings), 0);
    Read();
    const PrinterSlot& printer = settings_.printers[0];
    EXPECT_EQ(printer.name, std::string(printer.name.size(), '\r'));
    EXPECT_GT(printer.name.size(), 0u);
    EXPECT_EQ(printer.resolution, 300);
    EXPECT_EQ(printer.offset_y, -8);
    EXPECT_DOUBLE_EQ(printer.max_width, 15.2);
    EXPECT_EQ(printer.extra_length, 40);
    ASSERT_EQ(settings_.special_format_count, 1);
    EXPECT_EQ(settings_.special_formats[0].name,
              std::string(settings_.special_formats[0].name.size(), ','));
    EXPECT_EQ(settings_.special_formats[0].pixel_y, 531);
    EXPECT_TRUE(settings_.special_formats[0].landscape);
}

// Inputs the settings fuzz target once failed on: the three files (split at the bytes FF FE, as
// the fuzz target splits them) save twice to the same files.
TEST_F(SavingTwice, FuzzFindingsSaveToTheSameFile)
{
    // KIVRANO_TEST_DATA names the test data folder. Each input file there is one case.
    const std::filesystem::path folder =
        std::filesystem::path(KIVRANO_TEST_DATA) / "fuzz" / "settings_files";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::string_view input;
        const std::string bytes = ReadBytes(entry.path().string());
        input = bytes;
        for (const char* name : {"init.txt", "format.txt", "korrektur.txt"}) {
            // When an input has fewer than two FF FE markers, the files after the last part get
            // empty contents.
            const std::size_t cut = input.find("\xFF\xFE");
            PutIni(name, input.substr(0, cut));
            input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 2);
        }
        const auto [first, second] = SaveTwice();
        EXPECT_EQ(first, second);
        ++inputs;
    }
    // An empty or missing set of inputs would otherwise pass without checking anything.
    EXPECT_GT(inputs, 0) << "no inputs in " << folder;
}

// A Qt program runs with the user's locale; the roll widths in init.txt keep their point.
TEST_F(SettingsFiles, DecimalsRoundTripUnderACommaLocale)
{
    test::GermanLocale german;
    ASSERT_TRUE(german.Active()) << "de_DE.UTF-8 is missing: run tools/setup --test";
    Settings settings;
    settings.printers[0] = {"Rolle", 300, 0, 0, 3.5, 10};
    settings.printers[1] = {"Breit", 300, 0, 0, 15.2, 0};
    ASSERT_EQ(WriteSettings(settings), 0);
    const std::string bytes = ReadBytes(Ini("init.txt"));
    // rfind with position 0 checks that the file starts with this line, written with a decimal
    // point despite the German locale.
    EXPECT_EQ(bytes.rfind("Rolle,300,0,0,3.5,10;", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("Breit,300,0,0,15.2,0;"), std::string::npos) << bytes;
    Read();
    EXPECT_DOUBLE_EQ(settings_.printers[0].max_width, 3.5);
    EXPECT_DOUBLE_EQ(settings_.printers[1].max_width, 15.2);
    EXPECT_EQ(settings_.printers[0].extra_length, 10);
}

TEST_F(SettingsFiles, IniFolderThatIsAFileFailsWritingAndKeepsIt)
{
    // Tests run as root, where a read-only folder still takes new files; a regular file in place
    // of the ini folder makes the failure real.
    WriteBytes(base_ / "ini", "not a folder");
    Read();
    ExpectDefaults();
    // Both writers report the failure as 1 and leave the file in place of the folder as it was.
    EXPECT_EQ(WriteSettings(settings_), 1);
    EXPECT_EQ(WriteAutoCorrection(auto_correction_), 1);
    EXPECT_EQ(ReadBytes(base_ / "ini"), "not a folder");
}

TEST_F(SettingsFiles, FoldersInPlaceOfTheFilesReadAsMissingAndFailWriting)
{
    // A folder in the place of each file, with something inside it, can be neither read nor
    // replaced.
    for (const char* name : {"init.txt", "format.txt", "korrektur.txt"})
        fs::create_directories(Ini(name) + "/inside");
    Read();
    ExpectDefaults();
    settings_.special_formats[0] = {"A", 1, 1, 1, false};
    settings_.special_format_count = 1;
    EXPECT_EQ(WriteSettings(settings_), 1);
    EXPECT_EQ(WriteAutoCorrection(auto_correction_), 1);
    for (const char* name : {"init.txt", "format.txt", "korrektur.txt"})
        EXPECT_TRUE(fs::is_directory(Ini(name) + "/inside"));
    // Only the three folders remain in the ini folder, so a failed write leaves no other file
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(base_ / "ini"), fs::directory_iterator()), 3);
}

TEST_F(SettingsFiles, BaseFolderBelowAFileFailsWriting)
{
    // The base folder lies below a regular file, so its ini folder cannot be created.
    WriteBytes(base_ / "plain", "x");
    SetBaseFolder(base_ / "plain/station");
    Read();
    ExpectDefaults();
    Settings settings;
    settings.special_formats[0] = {"A", 1, 1, 1, false};
    settings.special_format_count = 1;
    EXPECT_EQ(WriteSettings(settings), 1);
    EXPECT_EQ(WriteAutoCorrection(CorrectionValues{}), 1);
}

TEST_F(SettingsFiles, FailedWriteOnAFullDiskKeepsTheOldFiles)
{
    PutIni("init.txt", kFullInit);
    PutIni("format.txt", "Old,1,1,1,0\r\n");
    PutIni("korrektur.txt", "1,1,1,1,1,1,1,1,1,1;\r\n");
    // A child with a file-size limit below the size of the new files meets the write failure of a
    // full disk.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Without this, writing past the limit would end the child through SIGXFSZ instead of
        // making the write fail.
        std::signal(SIGXFSZ, SIG_IGN);
        // The 60-byte limit is below the size of any file written here: the 80-character format
        // name alone exceeds it, and ten fields of -1000000 do the same for korrektur.txt.
        struct rlimit limit {
            60, 60
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Settings settings;
        settings.special_formats[0] = {std::string(80, 'N'), 1, 1, 1, false};
        settings.special_format_count = 1;
        CorrectionValues values{-1000000, -1000000, -1000000, -1000000, -1000000, -1000000,
                                -1000000, -1000000, 0,        -1000000, true};
        // Each writer returns 1 on failure, so the exit status is the number of failed writers.
        int failures = WriteSettings(settings) + WriteAutoCorrection(values);
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);  // both writers reported their failure
    // The old contents are unchanged byte for byte, and the count below shows that no stray file
    // was left.
    EXPECT_EQ(ReadBytes(Ini("init.txt")), kFullInit);
    EXPECT_EQ(ReadBytes(Ini("format.txt")), "Old,1,1,1,0\r\n");
    EXPECT_EQ(ReadBytes(Ini("korrektur.txt")), "1,1,1,1,1,1,1,1,1,1;\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(base_ / "ini"), fs::directory_iterator()), 3);
}

}  // namespace
}  // namespace kivrano
