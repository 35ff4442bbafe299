// The print run: printer choice, roll paper, the active printer settings, composing, scaling and
// the pages and documents of every print.
#include "app/sheets/print_sheets.h"

#include "app/sheets/left_out_photos.h"
#include "app/sheets/photo_sizes.h"
#include "app/sheets/sheet_layout.h"
#include "image/qt/wait_cursor.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/show_message.h"
#include "print/print_job.h"
#include "print/print_units.h"
#include "print/printer_list.h"
#include "system/paths.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

std::string UnpreparedMessage(const std::string& photo_path)
{
    return "Das Bild " + FileNameOf(photo_path) + " konnte nicht für den Druck aufbereitet werden.";
}

// After a run that stopped: how many prints went out before.
std::string SentBeforeFailureMessage(int count)
{
    return "Bis dahin wurden " + std::to_string(count) + " Bilder gedruckt.";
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

void PhysicalBox(int width, int height, int resolution, int& box_width, int& box_height)
{
    if (resolution <= 0)
        resolution = kSheetDpi;
    box_width = static_cast<int>(static_cast<long long>(width) * resolution / kSheetDpi);
    box_height = static_cast<int>(static_cast<long long>(height) * resolution / kSheetDpi);
}

std::string PrinterRefusalMessage(PrinterStatus status, const std::string& printer)
{
    switch (status) {
        case PrinterStatus::kMissing: return "Der Drucker " + printer + " ist nicht eingerichtet.";
        case PrinterStatus::kStopped: return "Der Drucker " + printer + " ist angehalten.";
        case PrinterStatus::kRejecting:
        case PrinterStatus::kReady: break;
    }
    return "Der Drucker " + printer + " nimmt keine Aufträge an.";
}

namespace {

// The state of one run between its photos. A photo whose sheet cannot be made is left out and
// named at the end; a printer that refuses, or a sheet that cannot be brought to its size, ends
// the run: what was printed until then is sent, and its message is shown once at the end with
// the number of prints that went out.
struct PrintRun {
    AppState& state;
    PrintPlan plan;
    CPrintJob job{};
    std::string device_name{};
    int resolution = kSheetDpi;  // of the current document
    bool printer_open = true;
    SheetOptions options{};
    std::string failure{};  // the operator's message; empty while all goes well
    bool pages_begun = false;
    // Prints of each photo in the open document, and in documents the printer took.
    std::vector<int> in_document = std::vector<int>(static_cast<std::size_t>(state.list.count));
    std::vector<int> sent = std::vector<int>(static_cast<std::size_t>(state.list.count));
    LeftOutPhotos left_out{};

    bool Failed() const { return !failure.empty(); }
    void Fail(std::string message)
    {
        if (failure.empty())
            failure = std::move(message);
    }

    bool Open(const std::string& name, bool show_dialog)
    {
        return job.Open(name, show_dialog, -1, plan.custom_paper, plan.paper_width,
                        plan.paper_length);
    }

    // Whether the opened printer takes jobs; otherwise the run fails with the reason.
    bool PrinterReady()
    {
        const PrinterStatus status = job.GetPrinterStatus();
        if (status != PrinterStatus::kReady)
            Fail(PrinterRefusalMessage(status, job.GetDeviceName()));
        return status == PrinterStatus::kReady;
    }

    // Opens a document at the slot's resolution (the printer's own for 0) and reads back the
    // resolution the printer really uses.
    void StartDocument()
    {
        job.StartDocument();
        job.SetResolution(state.list.active_printer.resolution);
        resolution = job.GetDeviceCaps(LOGPIXELSX);
        if (resolution <= 0)
            resolution = kSheetDpi;  // a device that reports nothing prints at the sheets' size
    }

    // Ends the document and notes a printer that did not take it; the prints of a document it
    // took went out.
    void EndDocument()
    {
        job.EndDocument();
        if (job.Failed()) {
            Fail(PrinterRefusalMessage(PrinterStatus::kRejecting, device_name));
        } else {
            for (std::size_t i = 0; i < sent.size(); ++i)
                sent[i] += in_document[i];
        }
        std::fill(in_document.begin(), in_document.end(), 0);
    }

    // Ends a print that is a document of its own and lets the printer go; the next print opens
    // it again (EnsureDocument), so no document is begun that no print would fill.
    void EndOwnDocument()
    {
        EndDocument();
        job.Close();
        printer_open = false;
    }

    // Opens the printer again, by the name the run found, for the next document.
    void EnsureDocument()
    {
        if (printer_open)
            return;
        if (!Open(device_name, false)) {
            Fail(PrinterRefusalMessage(PrinterStatus::kMissing, device_name));
            return;
        }
        printer_open = true;
        if (PrinterReady())
            StartDocument();
    }

    int SentTotal() const
    {
        int total = 0;
        for (const int prints : sent)
            total += prints;
        return total;
    }

    void StartPage(const CPicture& sheet);
    void PrintPages(const CPicture& sheet, int index, int count);
    void PrintPhoto(int index);
    void TakeSentFromCounts();
    std::string ClosingMessage() const;
};

// A document's paper is turned to its first sheet: landscape when the sheet is wider than tall.
// Roll paper is cut to the picture and stays as planned.
void PrintRun::StartPage(const CPicture& sheet)
{
    if (job.PageCount() == 0 && !plan.roll_run)
        job.SetLandscape(sheet.Width() > sheet.Height());
    pages_begun = true;
    job.StartPage();
    if (job.Failed())
        Fail(PrinterRefusalMessage(PrinterStatus::kRejecting, device_name));
}

// The sheet stays at 300 pixels per inch; the printer scales it into a box of its physical size.
void PrintRun::PrintPages(const CPicture& sheet, int index, int count)
{
    const bool special = state.mode == FormatMode::SpecialFormat;
    const SpecialFormat* format = SelectedFormat(state);
    for (int print = 0; print < count && !Failed(); ++print) {
        EnsureDocument();
        if (Failed())
            return;
        StartPage(sheet);
        if (Failed())
            return;
        int box_width = 0, box_height = 0;
        if (plan.roll_run && format != nullptr) {
            int width = state.list.free_width;
            int height = state.list.free_height;
            if (format->landscape != plan.paper_turned)
                std::swap(width, height);
            PhysicalBox(width, height, resolution, box_width, box_height);
        } else {
            PhysicalBox(sheet.Width(), sheet.Height(), resolution, box_width, box_height);
        }
        job.DrawPicture(sheet, 0, 0, box_width, box_height, kAlignCentre);
        job.EndPage();
        ++in_document[static_cast<std::size_t>(index)];
        if (plan.roll_run || (special && !state.fixed_format_mode))
            EndOwnDocument();
    }
}

// A photo whose sheet cannot be made is left out.
void PrintRun::PrintPhoto(int index)
{
    const PhotoEntry& entry = state.list.entries[index];
    const int count = entry.print_count;
    CPicture sheet;
    const int composed = ComposeSheet(state, index, options, sheet);
    if (composed == kSheetNotToSize) {
        Fail(UnpreparedMessage(entry.file_path));
    } else if (composed != kSheetComposed) {
        left_out.Add(composed, entry.file_path);
    } else {
        PrintPages(sheet, index, count);
    }
}

// In fixed-format mode the counts say what is still to be printed: every print that went out is
// taken off its photo's count, after a whole run as after one that stopped.
void PrintRun::TakeSentFromCounts()
{
    for (std::size_t i = 0; i < sent.size(); ++i) {
        PhotoEntry& entry = state.list.entries[i];
        entry.print_count = std::max(entry.print_count - sent[i], 0);
    }
}

// The failure of the run with the prints that went out before it, the photos left out, and in
// fixed-format mode after a whole run the number printed.
std::string PrintRun::ClosingMessage() const
{
    std::string text;
    if (Failed()) {
        text = failure;
        if (pages_begun)
            text += "\n" + SentBeforeFailureMessage(SentTotal());
    } else if (state.fixed_format_mode) {
        text = PrintedMessage(SentTotal());
    }
    const std::string left = left_out.Message(SheetRun::kPrint);
    if (!left.empty())
        text += (text.empty() ? "" : "\n") + left;
    return text;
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
    if (run.PrinterReady()) {
        MeasureUnmeasuredPhotos(state);
        run.StartDocument();
        run.options.offset_x = state.list.active_printer.offset_x;
        run.options.offset_y = state.list.active_printer.offset_y;
        run.options.roll_run = run.plan.roll_run;
        run.options.paper_turned = run.plan.paper_turned;
        run.options.date = Today();
        for (int i = 0; i < state.list.count && !run.Failed(); ++i) {
            if (state.list.entries[i].print_count > 0)
                run.PrintPhoto(i);
        }
        if (run.printer_open && run.job.IsDocumentOpen())
            run.EndDocument();
    }
    if (run.printer_open)
        run.job.Close();
    wait.Restore();
    const std::string message = run.ClosingMessage();
    if (!message.empty()) {
        const bool troubled = run.Failed() || !run.left_out.Empty();
        ShowMessage(message,
                    kMessageOk | (troubled ? kMessageIconExclamation : kMessageIconInformation));
    }
    if (state.fixed_format_mode && run.SentTotal() > 0) {
        run.TakeSentFromCounts();
        if (show_page)
            show_page();
    }
    return !run.Failed();
}

}  // namespace kivrano
