// links: kivrano_app_core kivrano_system
// The settings reader on arbitrary init.txt, format.txt and korrektur.txt (the input split at
// the two bytes FF FE), and the writers' round trip: once read and written, the settings read
// back the same however often they are written again, and a second save writes the same bytes.
#include "app/settings/settings.h"
#include "fuzz/scratch_folder.h"
#include "system/program_folders.h"
#include "system/text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace kivrano;

const std::string& Base()
{
    return fuzz::ScratchFolder();
}

void Put(const std::string& name, std::string_view bytes)
{
    std::string path = Base() + "/ini/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The bytes of an ini file; empty when it is missing.
std::string Get(const std::string& name)
{
    std::string bytes;
    std::FILE* file = std::fopen((Base() + "/ini/" + name).c_str(), "rb");
    if (file == nullptr)
        return bytes;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

void Expect(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool SameFormats(const Settings& a, const Settings& b)
{
    if (a.special_format_count != b.special_format_count)
        return false;
    for (int i = 0; i < a.special_format_count; ++i) {
        const SpecialFormat& x = a.special_formats[i];
        const SpecialFormat& y = b.special_formats[i];
        if (x.name != y.name || x.pixel_x != y.pixel_x || x.pixel_y != y.pixel_y ||
            x.printer_number != y.printer_number || x.landscape != y.landscape)
            return false;
    }
    return true;
}

bool Same(const Settings& a, const Settings& b)
{
    for (int i = 0; i < kPrinterSlots; ++i) {
        const PrinterSlot& x = a.printers[i];
        const PrinterSlot& y = b.printers[i];
        if (x.name != y.name || x.resolution != y.resolution || x.offset_x != y.offset_x ||
            x.offset_y != y.offset_y ||
            FormatOneDecimal(x.max_width) != FormatOneDecimal(y.max_width) ||
            x.extra_length != y.extra_length)
            return false;
    }
    return a.print_format_x == b.print_format_x && a.print_format_y == b.print_format_y &&
           a.excluded_usb_letters == b.excluded_usb_letters && a.logo_name == b.logo_name &&
           a.certificate_name == b.certificate_name &&
           a.time_stamp_offset_x == b.time_stamp_offset_x &&
           a.time_stamp_offset_y == b.time_stamp_offset_y &&
           a.automatic_update == b.automatic_update && a.default_rotation == b.default_rotation &&
           a.special_formats_on == b.special_formats_on && SameFormats(a, b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetBaseFolder(Base());
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view parts[3];
    for (int i = 0; i < 3; ++i) {
        std::size_t cut = input.find("\xFF\xFE");
        parts[i] = input.substr(0, cut);
        input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 2);
    }
    FolderPath("", kFolderIni);  // makes the ini folder
    Put(kInitFileName, parts[0]);
    Put(kFormatFileName, parts[1]);
    Put(kCorrectionFileName, parts[2]);

    Settings first, second, third;
    CorrectionValues auto_first, auto_second, auto_third, base;
    ReadSettings(first, auto_first, base);
    Expect(first.special_format_count >= 0 && first.special_format_count <= kMaxSpecialFormats);

    Expect(WriteSettings(first) == 0 && WriteAutoCorrection(auto_first) == 0);
    const std::string saved_once =
        Get(kInitFileName) + '|' + Get(kFormatFileName) + '|' + Get(kCorrectionFileName);
    ReadSettings(second, auto_second, base);
    Expect(WriteSettings(second) == 0 && WriteAutoCorrection(auto_second) == 0);
    // Saving what was read must give the same files again.
    Expect(Get(kInitFileName) + '|' + Get(kFormatFileName) + '|' + Get(kCorrectionFileName) ==
           saved_once);
    ReadSettings(third, auto_third, base);
    Expect(Same(second, third));
    Expect(auto_second == auto_third && auto_first == auto_second);
    return 0;
}
