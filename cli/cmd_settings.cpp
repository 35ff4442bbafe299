// kivrano-tool settings: shows the settings of a program folder (its ini folder) one
// "name: value" line each, and writes them back on request.
#include "app/settings/settings.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "system/files.h"
#include "system/program_folders.h"
#include "system/text.h"

#include <iostream>
#include <string>
#include <vector>

namespace kivrano::cli {

namespace {

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

void PrintField(std::ostream& out, const std::string& name, const std::string& value)
{
    out << name << ": " << value << "\n";
}

void PrintField(std::ostream& out, const std::string& name, int value)
{
    PrintField(out, name, std::to_string(value));
}

void PrintSettings(std::ostream& out, const Settings& settings)
{
    for (int i = 0; i < kPrinterSlots; ++i) {
        const PrinterSlot& printer = settings.printers[i];
        std::string prefix = "printer " + std::to_string(i + 1) + " ";
        PrintField(out, prefix + "name", printer.name);
        PrintField(out, prefix + "resolution", printer.resolution);
        PrintField(out, prefix + "offset X", printer.offset_x);
        PrintField(out, prefix + "offset Y", printer.offset_y);
        PrintField(out, prefix + "max width", FormatOneDecimal(printer.max_width));
        PrintField(out, prefix + "extra length", printer.extra_length);
    }
    PrintField(out, "print-format pixel X", settings.print_format_x);
    PrintField(out, "print-format pixel Y", settings.print_format_y);
    PrintField(out, "excluded USB drive letters", settings.excluded_usb_letters);
    PrintField(out, "logo name", settings.logo_name);
    PrintField(out, "certificate name", settings.certificate_name);
    PrintField(out, "time-stamp offset X", settings.time_stamp_offset_x);
    PrintField(out, "time-stamp offset Y", settings.time_stamp_offset_y);
    PrintField(out, "automatic update", Bool(settings.automatic_update));
    PrintField(out, "default rotation", settings.default_rotation);
    PrintField(out, "special formats on", Bool(settings.special_formats_on));
    PrintField(out, "special formats", settings.special_format_count);
    for (int i = 0; i < settings.special_format_count; ++i) {
        const SpecialFormat& format = settings.special_formats[i];
        std::string prefix = "special format " + std::to_string(i + 1) + " ";
        PrintField(out, prefix + "name", format.name);
        PrintField(out, prefix + "pixel X", format.pixel_x);
        PrintField(out, prefix + "pixel Y", format.pixel_y);
        PrintField(out, prefix + "printer number", format.printer_number);
        PrintField(out, prefix + "landscape", Bool(format.landscape));
    }
    PrintField(out, "fixed-format index", settings.fixed_format_index);
}

void PrintCorrections(std::ostream& out, const CorrectionValues& values)
{
    const std::string prefix = "auto-correction ";
    PrintField(out, prefix + "brightness", values.brightness);
    PrintField(out, prefix + "red", values.red);
    PrintField(out, prefix + "green", values.green);
    PrintField(out, prefix + "blue", values.blue);
    PrintField(out, prefix + "contrast", values.contrast);
    PrintField(out, prefix + "sharpness", values.sharpness);
    PrintField(out, prefix + "highlights", values.highlights);
    PrintField(out, prefix + "shadows", values.shadows);
    PrintField(out, prefix + "fine rotation", values.fine_rotation);
    PrintField(out, prefix + "colour dominance", values.colour_dominance);
    PrintField(out, prefix + "tone correction", Bool(values.tone_correction));
}

int RunSettings(const std::vector<std::string>& args)
{
    std::string base = DefaultBaseFolder(".");
    bool write = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--base" && i + 1 < args.size()) {
            base = args[++i];
        } else if (args[i] == "--write") {
            write = true;
        } else {
            std::cerr << "kivrano-tool settings: unknown argument '" << args[i]
                      << "' (see kivrano-tool --help)\n";
            return 2;
        }
    }
    if (!UseBaseFolder("settings", base))
        return 2;

    Settings settings;
    CorrectionValues auto_correction;
    CorrectionValues base_corrections;
    ReadSettings(settings, auto_correction, base_corrections);
    PrintSettings(std::cout, settings);
    PrintCorrections(std::cout, auto_correction);
    if (!write)
        return 0;

    int failed = WriteSettings(settings);
    failed |= WriteAutoCorrection(auto_correction);
    if (failed != 0) {
        std::cerr << "kivrano-tool settings: could not write the settings files in "
                  << FolderPath("", kFolderIni) << "\n";
        return 1;
    }
    return 0;
}

const CommandRegistration registration{
    "settings",
    "settings [--base DIR] [--write]\n"
    "    Reads init.txt, format.txt and korrektur.txt of the program folder DIR (its ini\n"
    "    folder; default: an installed station's program folder, else the current\n"
    "    directory) and prints every setting and the\n"
    "    auto-correction values, one 'name: value' line each. Missing files give the\n"
    "    defaults. --write writes the values back (init.txt, format.txt, korrektur.txt);\n"
    "    the exit code is 1 when a file could not be written, 2 for bad arguments.",
    RunSettings};

}  // namespace

}  // namespace kivrano::cli
