// Reading and writing init.txt, format.txt and korrektur.txt; see settings.h.
#include "app/settings/settings.h"

#include "system/encoding.h"
#include "system/files.h"
#include "system/program_folders.h"
#include "system/text.h"
#include "system/text_file.h"

#include <algorithm>
#include <cstdio>

namespace kivrano {

namespace {

// Lines are read with this maximum, except line 5 of init.txt.
constexpr int kLineMaximum = 300;
constexpr int kExcludedLettersMaximum = 30;

std::string IniPath(const char* name)
{
    return FolderPath(name, kFolderIni);
}

int IntField(const std::string& line, int index)
{
    return LenientInt(ListField(line, index, ','));
}

std::string NameField(const std::string& line)
{
    std::string name = ListField(line, 0, ',');
    CutToCharacters(name, kMaxNameCharacters);
    return name;
}

// Opens an ini file for reading when it is there and is plain text.
FilePtr OpenForReading(const char* name)
{
    std::string path = IniPath(name);
    if (!IsPlainTextFile(path))
        return nullptr;
    return FileOpen(path, "rb");
}

std::string ReadNextLine(std::FILE* file, int maximum = kLineMaximum)
{
    std::string line;
    ReadConfigLine(file, line, maximum);
    return line;
}

PrinterSlot ParsePrinterLine(const std::string& line)
{
    PrinterSlot printer;
    printer.name = NameField(line);
    printer.resolution = IntField(line, 1);
    printer.offset_x = IntField(line, 2);
    printer.offset_y = IntField(line, 3);
    printer.max_width = LenientDouble(ListField(line, 4, ','));
    printer.extra_length = IntField(line, 5);
    return printer;
}

void ReadInitFile(Settings& settings)
{
    FilePtr file = OpenForReading(kInitFileName);
    if (!file)
        return;
    // The lines are taken by position; a missing line reads as an empty one.
    for (PrinterSlot& printer : settings.printers)
        printer = ParsePrinterLine(ReadNextLine(file.get()));

    std::string line = ReadNextLine(file.get());
    settings.print_format_x = IntField(line, 0);
    settings.print_format_y = IntField(line, 1);

    settings.excluded_usb_letters = UpperGerman(ReadNextLine(file.get(), kExcludedLettersMaximum));

    settings.logo_name = IntField(ReadNextLine(file.get()), 0) == 1 ? kLogoFileName : "";
    settings.certificate_name =
        IntField(ReadNextLine(file.get()), 0) == 1 ? kCertificateFileName : "";

    line = ReadNextLine(file.get());
    settings.time_stamp_offset_x = IntField(line, 0);
    settings.time_stamp_offset_y = IntField(line, 1);

    settings.automatic_update = IntField(ReadNextLine(file.get()), 0) != 0;

    int rotation = IntField(ReadNextLine(file.get()), 0);
    settings.default_rotation = rotation == 1 ? 1 : rotation == 2 ? 3 : 0;

    settings.special_formats_on = IntField(ReadNextLine(file.get()), 0) == 1;
}

void ReadFormatFile(Settings& settings)
{
    FilePtr file = OpenForReading(kFormatFileName);
    if (file) {
        std::string line;
        while (settings.special_format_count < kMaxSpecialFormats &&
               ReadConfigLine(file.get(), line, kLineMaximum) == 0) {
            if (line.empty())
                continue;
            SpecialFormat& format = settings.special_formats[settings.special_format_count++];
            format.name = NameField(line);
            format.pixel_x = IntField(line, 1);
            format.pixel_y = IntField(line, 2);
            format.printer_number = IntField(line, 3);
            format.landscape = IntField(line, 4) == 1;
        }
    }
    if (settings.special_format_count == 0)
        settings.special_formats_on = false;
}

void ReadCorrectionFile(CorrectionValues& values)
{
    FilePtr file = OpenForReading(kCorrectionFileName);
    if (!file)
        return;
    std::string line = ReadNextLine(file.get());
    values.brightness = IntField(line, 0);
    values.red = IntField(line, 1);
    values.green = IntField(line, 2);
    values.blue = IntField(line, 3);
    values.contrast = IntField(line, 4);
    values.sharpness = IntField(line, 5);
    values.tone_correction = IntField(line, 6) == 1;
    values.highlights = IntField(line, 7);
    values.shadows = IntField(line, 8);
    values.colour_dominance = IntField(line, 9);
    values.fine_rotation = 0;  // never stored
}

bool IsWrittenFormat(const SpecialFormat& format)
{
    return !format.name.empty() && format.pixel_x >= 0 && format.pixel_y >= 0;
}

// Line 5 is taken whole up to its first ';', without field rules: keep it on one line and free
// of comment signs.
std::string LettersForLine(const std::string& letters)
{
    std::string clean;
    for (char c : letters) {
        if (c != ';' && c != '\r' && c != '\n')
            clean += c;
    }
    CutToCharacters(clean, kMaxExcludedLetters);
    return clean;
}

// A name as the first field of a line whose other data (the fields after it, up to the comment)
// takes rest_characters: cut to the name limit first, then escaped by whole characters into the
// room the line leaves, so the line reads back with the same name and the same numbers.
std::string NameForLine(const std::string& name, std::size_t rest_characters)
{
    std::string cut = name;
    CutToCharacters(cut, kMaxNameCharacters);
    const std::size_t line_room = kLineMaximum - 1;
    return EscapeFieldWithin(cut, rest_characters < line_room ? line_room - rest_characters : 0);
}

std::string Flag(bool on)
{
    return on ? "1" : "0";
}

int WriteIniFile(const char* name, const std::string& text)
{
    return WriteFileAtomically(IniPath(name), SettingsFileBytes(text));
}

}  // namespace

void ReadSettings(Settings& settings, CorrectionValues& auto_correction,
                  CorrectionValues& base_corrections)
{
    settings = Settings{};
    auto_correction = CorrectionValues{};
    base_corrections = CorrectionValues{};
    ReadInitFile(settings);
    ReadFormatFile(settings);
    ReadCorrectionFile(auto_correction);
}

std::string InitFileText(const Settings& settings)
{
    static constexpr const char* kPrinterComments[kPrinterSlots] = {
        ("; Drucker 1 (Standarddrucker): Name, Auflösung, Offset X, Offset Y, max.Breite(cm), "
         "Zusatzlänge(mm)\n"),
        "; Drucker 2: Name, Auflösung, Offset X, Offset Y, max.Breite(cm), Zusatzlänge(mm)\n",
        "; Drucker 3: Name, Auflösung, Offset X, Offset Y, max.Breite(cm), Zusatzlänge(mm)\n",
    };
    std::string text;
    for (int i = 0; i < kPrinterSlots; ++i) {
        const PrinterSlot& printer = settings.printers[i];
        const std::string numbers =
            "," + std::to_string(printer.resolution) + "," + std::to_string(printer.offset_x) +
            "," + std::to_string(printer.offset_y) + "," + FormatOneDecimal(printer.max_width) +
            "," + std::to_string(printer.extra_length);
        text += NameForLine(printer.name, numbers.size()) + numbers + kPrinterComments[i];
    }
    text += std::to_string(settings.print_format_x) + "," +
            std::to_string(settings.print_format_y) + "; Druckformat: Pixel-X, Pixel-Y\n";
    text += LettersForLine(settings.excluded_usb_letters) +
            "; Ausgeschlossene Laufwerksbuchstaben für USB\n";
    text += Flag(!settings.logo_name.empty()) + "; Logo (0,1), Logoname: 'logo.bmp'\n";
    text += Flag(!settings.certificate_name.empty()) +
            "; Zertifikat (0,1), Zertifikatname: 'zertifikat.bmp'\n";
    text += std::to_string(settings.time_stamp_offset_x) + "," +
            std::to_string(settings.time_stamp_offset_y) +
            "; Zeitstempel-Offset (Abweichung vom österr.Zert.): Pixel-X, Pixel-Y\n";
    text += Flag(settings.automatic_update) + "; Automatische Update-Funktion (0,1)\n";
    std::string rotation = settings.default_rotation == 1   ? "1"
                           : settings.default_rotation == 3 ? "2"
                                                            : "0";
    text += rotation + "; Drehen (0..nein, 1..im UZS, 2..gegen den UZS)\n";
    text += Flag(settings.special_formats_on) +
            "; Sonderformate (0,1), Die Formatbeschreibungen stehen in format.txt\n";
    return text;
}

std::string FormatFileText(const Settings& settings)
{
    // Every row with a name counts, in table order: the settings mask types new formats into
    // rows at or beyond the count.
    std::string text;
    for (int i = 0; i < kMaxSpecialFormats; ++i) {
        const SpecialFormat& format = settings.special_formats[i];
        if (!IsWrittenFormat(format))
            continue;
        const std::string numbers =
            "," + std::to_string(format.pixel_x) + "," + std::to_string(format.pixel_y) + "," +
            std::to_string(format.printer_number) + "," + Flag(format.landscape);
        text += NameForLine(format.name, numbers.size()) + numbers +
                ";      Format, Pixel X, Pixel Y, Standarddrucker Nr., Querformat\n";
    }
    return text;
}

std::string CorrectionFileText(const CorrectionValues& values)
{
    auto field = [](int value) { return std::to_string(value) + ","; };
    return field(values.brightness) + field(values.red) + field(values.green) + field(values.blue) +
           field(values.contrast) + field(values.sharpness) + Flag(values.tone_correction) + "," +
           field(values.highlights) + field(values.shadows) +
           std::to_string(values.colour_dominance) + ";\n";
}

int WriteSettings(Settings& settings)
{
    // Keep in memory exactly what the file will hold, in the same order.
    int written = 0;
    for (int i = 0; i < kMaxSpecialFormats; ++i) {
        if (IsWrittenFormat(settings.special_formats[i]))
            settings.special_formats[written++] = settings.special_formats[i];
    }
    for (int i = written; i < kMaxSpecialFormats; ++i)
        settings.special_formats[i] = SpecialFormat{};
    settings.special_format_count = written;
    // Without a format left the switch reads back off (format.txt is gone); write it so.
    if (written == 0)
        settings.special_formats_on = false;

    int result = WriteIniFile(kInitFileName, InitFileText(settings));
    if (written > 0) {
        result |= WriteIniFile(kFormatFileName, FormatFileText(settings));
    } else if (!RemoveFile(IniPath(kFormatFileName))) {
        result = 1;
    }
    return result;
}

int WriteAutoCorrection(const CorrectionValues& auto_correction)
{
    return WriteIniFile(kCorrectionFileName, CorrectionFileText(auto_correction));
}

}  // namespace kivrano
