// The print run: printer choice, roll paper, the active printer settings, composing, scaling and
// the pages and documents of every print.
#include "app/sheets/print_sheets.h"

#include "app/sheets/sheet_layout.h"
#include "app/sheets/wait_cursor.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/show_message.h"
#include "print/print_job.h"
#include "print/print_units.h"
#include "print/printer_list.h"

#include <cmath>

namespace kivrano {

namespace {

constexpr int kSheetDpi = 300;

const SpecialFormat* SelectedFormat(const AppState& state)
{
    const int selected = state.selected_special_format;
    if (state.mode != FormatMode::SpecialFormat || selected < 0 ||
        selected >= state.settings.special_format_count)
        return nullptr;
    return &state.settings.special_formats[selected];
}

void PlanRollPaper(AppState& state, const SpecialFormat& format, const PrinterSlot& slot,
                   PrintPlan& plan)
{
    PhotoList& list = state.list;
    if (format.pixel_x != 0 && format.pixel_y != 0) {
        list.free_width = format.pixel_x;
        list.free_height = format.pixel_y;
    }
    const int roll = CmToPixels(slot.max_width, kSheetDpi);
    plan.paper_turned = list.free_width > roll + 5 ||
                        (list.free_height > list.free_width && list.free_height <= roll + 5);
    int width = PixelsToTenthMm(list.free_width, kSheetDpi);
    int length = PixelsToTenthMm(list.free_height, kSheetDpi);
    if (plan.paper_turned)
        std::swap(width, length);
    length += slot.extra_length * 10;
    const double cap = std::trunc(100.0 * slot.max_width);
    if (width > cap)
        width = static_cast<int>(cap);
    plan.custom_paper = true;
    plan.paper_width = width;
    plan.paper_length = length;
}

std::string PrintedMessage(int count)
{
    return std::to_string(count) + " Bilder wurden gedruckt !";
}

}  // namespace

PrintPlan PlanPrintRun(AppState& state,
                       const std::function<bool(const std::string&)>& printer_exists)
{
    PrintPlan plan;
    const SpecialFormat* format = SelectedFormat(state);
    plan.slot = state.mode == FormatMode::SpecialFormat ? (format ? format->printer_number : 0) : 1;
    if (plan.slot < 1 || plan.slot > kPrinterSlots) {
        plan.slot = 0;
        return plan;
    }
    const PrinterSlot& slot = state.settings.printers[plan.slot - 1];
    const bool exists = printer_exists ? printer_exists(slot.name) : PrinterExists(slot.name);
    if (exists)
        plan.printer_name = slot.name;
    plan.roll_run = format != nullptr && slot.max_width != 0;
    if (plan.roll_run && !plan.printer_name.empty())
        PlanRollPaper(state, *format, slot, plan);
    return plan;
}

ActivePrinter MatchActivePrinter(const Settings& settings, const std::string& device_name)
{
    for (const PrinterSlot& slot : settings.printers) {
        if (!slot.name.empty() && slot.name == device_name)
            return {slot.resolution, slot.offset_x, slot.offset_y};
    }
    return {};
}

int TotalPrintCount(const AppState& state)
{
    int total = 0;
    for (int i = 0; i < state.list.count; ++i)
        total += std::max(state.list.entries[i].print_count, 0);
    return total;
}

namespace {

// The state of one run between its photos.
struct PrintRun {
    AppState& state;
    PrintPlan plan;
    CPrintJob job{};
    std::string device_name{};
    int resolution = kSheetDpi;
    double scale = 1.0;
    int remaining = 0;
    SheetOptions options{};

    bool Open(const std::string& name, bool show_dialog)
    {
        return job.Open(name, show_dialog, -1, plan.custom_paper, plan.paper_width,
                        plan.paper_length);
    }

    // Ends the document and opens the next one while prints are left.
    void NextDocument()
    {
        if (--remaining <= 0)
            return;
        job.EndDocument();
        job.Close();
        Open(device_name, false);
        job.StartDocument();
    }

    void PrintPages(const CPicture& sheet, int count);
    void PrintPhoto(int index);
};

void PrintRun::PrintPages(const CPicture& sheet, int count)
{
    const bool special = state.mode == FormatMode::SpecialFormat;
    const SpecialFormat* format = SelectedFormat(state);
    for (int print = 0; print < count; ++print) {
        job.StartPage();
        if (plan.roll_run && format != nullptr) {
            int box_width = state.list.free_width;
            int box_height = state.list.free_height;
            if (format->landscape != plan.paper_turned)
                std::swap(box_width, box_height);
            if (resolution != kSheetDpi) {
                box_width = static_cast<int>(box_width * scale);
                box_height = static_cast<int>(box_height * scale);
            }
            job.DrawPicture(sheet, 0, 0, box_width, box_height, kAlignCentre);
            job.EndPage();
            NextDocument();
        } else {
            job.DrawPicture(sheet, 0, 0, sheet.Width(), sheet.Height(), kAlignCentre);
            job.EndPage();
            if (special && !state.fixed_format_mode)
                NextDocument();
        }
    }
}

void PrintRun::PrintPhoto(int index)
{
    const int count = state.list.entries[index].print_count;
    CPicture sheet;
    ComposeSheet(state, index, options, sheet);
    if (resolution != kSheetDpi && !plan.roll_run && !sheet.IsEmpty())
        sheet.Fit(static_cast<int>(sheet.Width() * scale), static_cast<int>(sheet.Height() * scale),
                  false, false, true);
    PrintPages(sheet, count);
}

}  // namespace

bool PrintSheets(AppState& state, const std::function<void()>& show_page)
{
    if (state.mode == FormatMode::SpecialFormat && SelectedFormat(state) == nullptr)
        return false;
    PrintRun run{.state = state, .plan = PlanPrintRun(state)};
    if (!run.Open(run.plan.printer_name, !state.fixed_format_mode))
        return false;
    WaitCursor wait;
    run.device_name = run.job.GetDeviceName();
    state.list.active_printer = MatchActivePrinter(state.settings, run.device_name);
    run.job.StartDocument();
    const int device_resolution = run.job.GetDeviceCaps(LOGPIXELSX);
    run.resolution = state.list.active_printer.resolution > 0 ? state.list.active_printer.resolution
                                                              : device_resolution;
    if (run.resolution <= 0)
        run.resolution = kSheetDpi;  // a device that reports nothing prints at the sheets' own size
    run.scale = run.resolution / static_cast<double>(kSheetDpi);
    run.options.offset_x = state.list.active_printer.offset_x;
    run.options.offset_y = state.list.active_printer.offset_y;
    run.options.roll_run = run.plan.roll_run;
    run.options.paper_turned = run.plan.paper_turned;
    run.options.date = Today();
    const int total = TotalPrintCount(state);
    run.remaining = total;
    for (int i = 0; i < state.list.count; ++i) {
        if (state.list.entries[i].print_count > 0)
            run.PrintPhoto(i);
    }
    run.job.EndDocument();
    run.job.Close();
    wait.Restore();
    if (state.fixed_format_mode) {
        ShowMessage(PrintedMessage(total), kMessageOk | kMessageIconInformation);
        for (int i = 0; i < state.list.count; ++i)
            state.list.entries[i].print_count = 0;
        if (show_page)
            show_page();
    }
    return true;
}

}  // namespace kivrano
