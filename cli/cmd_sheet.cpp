// kivrano-tool sheet: composes the sheet of one photo as printing (or saving) does, with the
// settings of a program folder, and saves it as an image file.
#include "app/core/photo_list.h"
#include "app/settings/settings.h"
#include "app/sheets/print_sheets.h"
#include "app/sheets/sheet_layout.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "system/program_folders.h"

#include <QGuiApplication>

#include <charconv>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivrano::cli {

namespace {

constexpr const char* kUsage =
    "sheet [--base DIR] --mode eu|private|portrait|special:NAME [--date DD.MM.YYYY] [--crop "
    "L,T,R,B]\n"
    "      [--turns Q] [--border MM] [--fit] [--save-layout] PHOTO OUT\n"
    "    Composes the sheet of PHOTO at 300 dpi exactly as printing does before the printer's\n"
    "    scaling, with the settings (print format, printers, logo, certificate, special formats)\n"
    "    of program folder DIR (default: an installed station's), and saves it as OUT (.jpg or\n"
    "    .bmp). The printer settings are those of the slot the format prints on, as if that\n"
    "    printer was chosen.\n"
    "    --mode        EU passport, private passport, portrait, or the special format NAME\n"
    "    --date        the day of the EU passport's date stamp (default today)\n"
    "    --crop        the crop in pixels of the turned photo (default: the format's centred "
    "crop)\n"
    "    --turns       quarter turns clockwise applied when loading, 0..3\n"
    "    --border      white border in millimetres, 0..99 (special formats)\n"
    "    --fit         fit the whole photo into the special format\n"
    "    --save-layout compose as saving does instead\n"
    "  Exit status: 0 written, 1 the photo does not load or OUT cannot be written (no OUT), 2 "
    "usage.";

struct Options {
    std::string base;
    std::string mode;
    std::optional<DateTime> date;
    std::optional<CropRect> crop;
    int turns = 0;
    int border = 0;
    bool fit = false;
    bool save_layout = false;
    std::vector<std::string> files;
};

int Usage(const std::string& problem)
{
    std::cerr << "kivrano-tool sheet: " << problem << "\nusage: kivrano-tool " << kUsage << "\n";
    return 2;
}

bool WholeNumber(std::string_view text, int& value)
{
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

std::optional<DateTime> ParseDate(std::string_view text)
{
    const auto parts = Split(text, '.');
    int day = 0, month = 0, year = 0;
    if (parts.size() != 3 || parts[0].size() != 2 || parts[1].size() != 2 || parts[2].size() != 4 ||
        !WholeNumber(parts[0], day) || !WholeNumber(parts[1], month) ||
        !WholeNumber(parts[2], year) || day < 1 || day > 31 || month < 1 || month > 12 || year < 1)
        return std::nullopt;
    DateTime date;
    date.day = static_cast<std::uint8_t>(day);
    date.month = static_cast<std::uint8_t>(month);
    date.year = static_cast<std::uint16_t>(year);
    return date;
}

std::optional<CropRect> ParseCrop(std::string_view text)
{
    const auto parts = Split(text, ',');
    int values[4] = {};
    if (parts.size() != 4)
        return std::nullopt;
    for (int i = 0; i < 4; ++i) {
        if (!WholeNumber(parts[i], values[i]))
            return std::nullopt;
    }
    const CropRect crop{values[0], values[1], values[2], values[3]};
    if (crop.IsEmpty())
        return std::nullopt;
    return crop;
}

// Takes the value of option `name` from args[i + 1]; false when there is none.
bool Value(const std::vector<std::string>& args, std::size_t& i, std::string& value)
{
    if (i + 1 >= args.size())
        return false;
    value = args[++i];
    return true;
}

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& problem)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        const bool takes_value = arg == "--base" || arg == "--mode" || arg == "--date" ||
                                 arg == "--crop" || arg == "--turns" || arg == "--border";
        if (takes_value && !Value(args, i, value)) {
            problem = arg + " needs a value";
            return false;
        }
        if (arg == "--base") {
            options.base = value;
        } else if (arg == "--mode") {
            options.mode = value;
        } else if (arg == "--date") {
            if (!(options.date = ParseDate(value))) {
                problem = "'" + value + "' is not a date DD.MM.YYYY";
                return false;
            }
        } else if (arg == "--crop") {
            if (!(options.crop = ParseCrop(value))) {
                problem = "'" + value + "' is not a crop L,T,R,B with L < R and T < B";
                return false;
            }
        } else if (arg == "--turns") {
            if (!WholeNumber(value, options.turns) || options.turns < 0 || options.turns > 3) {
                problem = "--turns takes 0..3";
                return false;
            }
        } else if (arg == "--border") {
            if (!WholeNumber(value, options.border) || options.border < 0 || options.border > 99) {
                problem = "--border takes 0..99 millimetres";
                return false;
            }
        } else if (arg == "--fit") {
            options.fit = true;
        } else if (arg == "--save-layout") {
            options.save_layout = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            problem = "unknown option " + arg;
            return false;
        } else {
            options.files.push_back(arg);
        }
    }
    if (options.base.empty())
        options.base = DefaultBaseFolder("");
    if (options.base.empty() || options.mode.empty() || options.files.size() != 2) {
        problem = "--base, --mode, PHOTO and OUT are needed";
        return false;
    }
    return true;
}

// The format mode and special format the --mode text names; false when it names none.
bool SelectMode(const std::string& mode, AppState& state)
{
    if (mode == "eu" || mode == "private" || mode == "portrait") {
        state.mode = mode == "eu"        ? FormatMode::EuPassport
                     : mode == "private" ? FormatMode::PrivatePassport
                                         : FormatMode::Portrait;
        return true;
    }
    if (mode.rfind("special:", 0) != 0)
        return false;
    const std::string name = mode.substr(8);
    for (int i = 0; i < state.settings.special_format_count; ++i) {
        if (state.settings.special_formats[i].name == name) {
            state.mode = FormatMode::SpecialFormat;
            state.selected_special_format = i;
            return true;
        }
    }
    return false;
}

// Drawing the template needs the GUI application; the tool draws off screen.
std::unique_ptr<QGuiApplication> StartGui()
{
    static int argc = 1;
    static char name[] = "kivrano-tool";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

// Why a sheet was not composed, for the tool's error output.
const char* SheetFailure(int result)
{
    switch (result) {
        case kSheetPhotoUnreadable: return "the photo cannot be loaded";
        case kSheetBackgroundKept: return "the background cannot be replaced";
        default: return "the sheet cannot be brought to its size";
    }
}

// The one photo of the run: sizes from the loaded photo, crop from the options or the format.
bool AddPhoto(AppState& state, const Options& options)
{
    CPicture photo;
    if (photo.Load(options.files[0], 0, true) != 0)
        return false;
    PhotoEntry& entry = state.list.entries[0];
    entry.file_path = options.files[0];
    entry.print_count = 1;
    entry.rotation = options.turns;
    entry.white_border = options.border;
    entry.fit = options.fit;
    entry.photo_width = photo.Width();
    entry.photo_height = photo.Height();
    state.list.count = 1;
    if (options.crop)
        entry.full_crop = *options.crop;
    else if (options.fit && state.mode == FormatMode::SpecialFormat)
        FitCrop(state, entry);
    return true;
}

int RunSheet(const std::vector<std::string>& args)
{
    Options options;
    std::string problem;
    if (!ParseOptions(args, options, problem))
        return Usage(problem);
    if (!UseBaseFolder("sheet", options.base))
        return 2;
    AppState state;
    ReadSettings(state.settings, state.auto_correction, state.base_corrections);
    state.portrait_width = state.settings.print_format_y;
    state.portrait_height = state.settings.print_format_x;
    if (!SelectMode(options.mode, state))
        return Usage("no format mode or special format '" + options.mode + "' in " + options.base);
    auto gui = StartGui();
    if (!AddPhoto(state, options)) {
        std::cerr << "kivrano-tool sheet: cannot load the photo " << options.files[0] << "\n";
        return 1;
    }
    // The printer of the run, as if it is installed and the one chosen.
    const PrintPlan plan = PlanPrintRun(state, [](const std::string&) { return true; });
    const ActivePrinter active = MatchActivePrinter(state.settings, plan.printer_name);
    SheetOptions sheet_options;
    sheet_options.for_saving = options.save_layout;
    sheet_options.offset_x = active.offset_x;
    sheet_options.offset_y = active.offset_y;
    sheet_options.roll_run = plan.roll_run && !options.save_layout;
    sheet_options.paper_turned = plan.paper_turned && !options.save_layout;
    sheet_options.date = options.date ? *options.date : Today();
    CPicture sheet;
    const int composed = ComposeSheet(state, 0, sheet_options, sheet);
    if (composed != kSheetComposed) {
        std::cerr << "kivrano-tool sheet: " << SheetFailure(composed) << "; nothing written\n";
        return 1;
    }
    if (sheet.IsEmpty() || sheet.Save(options.files[1]) != 0) {
        std::cerr << "kivrano-tool sheet: cannot write the sheet to " << options.files[1] << "\n";
        return 1;
    }
    std::cout << "sheet " << sheet.Width() << " x " << sheet.Height() << "\n";
    return 0;
}

const CommandRegistration registration("sheet", kUsage, RunSheet);

}  // namespace

}  // namespace kivrano::cli
