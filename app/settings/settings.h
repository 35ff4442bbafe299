// The station's settings: the records of init.txt (Settings, PrinterSlot) and format.txt
// (SpecialFormat), and the reader and writers of the three settings files in the ini folder
// (init.txt, format.txt, korrektur.txt).
//
// Texts in memory are UTF-8; the files are Windows-1252 with CR LF line ends (LF alone is read
// too). Every writer replaces its file whole or not at all (see WriteFileAtomically), so a crash
// or a full disk never leaves a truncated settings file and a failed write keeps the old one.
#pragma once

#include "app/settings/correction_values.h"

#include <array>
#include <string>

namespace kivrano {

constexpr int kPrinterSlots = 3;
constexpr int kMaxSpecialFormats = 30;
constexpr std::size_t kMaxNameCharacters = 99;  // printer and format names
constexpr std::size_t kMaxExcludedLetters = 29;

constexpr int kDefaultPrintFormatX = 1818;
constexpr int kDefaultPrintFormatY = 1228;

inline constexpr const char* kInitFileName = "init.txt";
inline constexpr const char* kFormatFileName = "format.txt";
inline constexpr const char* kCorrectionFileName = "korrektur.txt";
inline constexpr const char* kLogoFileName = "logo.bmp";
inline constexpr const char* kCertificateFileName = "zertifikat.bmp";

struct PrinterSlot {
    std::string name;    // printer name as the system knows it; empty = none
    int resolution = 0;  // dots per inch; 0 = the printer's own
    int offset_x = 0;    // shift of the sheet on the page, pixels
    int offset_y = 0;
    double max_width = 0;  // roll width in centimetres, one decimal; 0 = sheet printer
    int extra_length = 0;  // millimetres added to the page length on roll printers
};

struct SpecialFormat {
    std::string name;  // shown in the special-format list; also the command-line name
    int pixel_x = 0;   // size at 300 dpi; 0 in either = free size
    int pixel_y = 0;
    int printer_number = 0;  // which PrinterSlot prints it
    bool landscape = false;  // printed turned by 90 degrees
};

struct Settings {
    std::array<PrinterSlot, kPrinterSlots> printers;  // printer 1 is the standard printer
    int print_format_x = kDefaultPrintFormatX;        // print page in pixels
    int print_format_y = kDefaultPrintFormatY;
    std::string excluded_usb_letters;  // upper case, never taken as the USB drive
    std::string logo_name;             // "logo.bmp" when the logo is on
    std::string certificate_name;      // "zertifikat.bmp" when it is on
    int time_stamp_offset_x = 0;       // pixel offset of the date stamp
    int time_stamp_offset_y = 0;
    bool automatic_update = true;
    int default_rotation = 0;  // 0 none, 1 clockwise, 3 counter-clockwise
    bool special_formats_on = false;
    std::array<SpecialFormat, kMaxSpecialFormats> special_formats;
    int special_format_count = 0;
    bool fixed_format_mode = false;  // locked to one special format
    int fixed_format_index = 0;
};

// Reads init.txt, format.txt and korrektur.txt of the ini folder. Never fails: a missing or
// unreadable file leaves the defaults (init.txt), no special formats (format.txt) or zero
// auto-correction values (korrektur.txt). A file that is not plain text (a NUL byte, a line
// longer than 2999 bytes, more than 1 MiB) counts as unreadable. The base corrections are reset
// to zeros.
void ReadSettings(Settings& settings, CorrectionValues& auto_correction,
                  CorrectionValues& base_corrections);

// Writes init.txt and format.txt. Every one of the 30 special-format rows with a name counts,
// whatever the count said (the settings mask types new formats into empty rows). The table is
// compacted to the formats written (name not empty, both pixel values >= 0) and its count set to
// their number; with none, format.txt is deleted and the special formats are switched off, as
// reading would find them. Returns 0, or 1 when a file could not be written or deleted (the old
// file then stays as it was).
int WriteSettings(Settings& settings);

// Writes korrektur.txt from the auto-correction values. Returns 0, or 1 when it failed (the old
// file then stays as it was).
int WriteAutoCorrection(const CorrectionValues& auto_correction);

// The texts of the files as written (UTF-8, '\n' line ends), used by the writers.
std::string InitFileText(const Settings& settings);
std::string FormatFileText(const Settings& settings);
std::string CorrectionFileText(const CorrectionValues& values);

}  // namespace kivrano
