// RecordingPrintBackend: a printer layer that prints nothing and writes down every call, for
// tests of the print job and the sheet printing. Its printers, their resolutions, the default
// printer and the answers of the print dialog are set by the caller. It implements the printer
// layer's interface and so stays in the namespace kivrano.
#pragma once

#include "print/print_backend.h"

#include <deque>
#include <map>
#include <optional>

namespace kivrano {

class RecordingPrintBackend : public PrintBackend {
public:
    // One call on a device, in order: "open NAME", "doc TITLE", "page", "draw", "endpage",
    // "enddoc", "close". Opens also note the paper and how the printer was reached; pages the
    // paper's turn and the resolution the document is printed at.
    struct Event {
        std::string what;
        std::string printer;
        PaperRequest paper;                         // "open" only
        std::string how;                            // "open" only: "name", "default" or "dialog"
        int x = 0, y = 0, width = 0, height = 0;    // "draw": the destination box
        int picture_width = 0, picture_height = 0;  // "draw": the picture's size
        bool landscape = false;                     // "page": the paper turned
        int resolution = 0;                         // "page": dots per inch
    };

    // Adds an installed printer (in the system's order) with its resolution. With
    // `fixed_resolution` it keeps that resolution whatever is asked (as some drivers do).
    void AddPrinter(std::string name, int resolution = 300, bool fixed_resolution = false);
    // What the printer's queue answers when asked whether it takes jobs (ready by default).
    void SetPrinterStatus(const std::string& name, PrinterStatus status);
    // The printer accepts documents to start with but refuses each one as it is sent, after it
    // has taken the first `taken` documents that had pages (a queue that stops in mid-run).
    void RefuseDocuments(const std::string& name, int taken = 0) { refusing_[name] = taken; }
    void SetDefaultPrinter(std::string name) { default_ = std::move(name); }
    // The next print dialog confirms this printer; without a queued answer it is cancelled.
    void AnswerDialog(std::string printer) { answers_.push_back(std::move(printer)); }
    void CancelDialog() { answers_.push_back(std::nullopt); }
    // Keeps a copy of every drawn picture (off by default: sheets are large).
    void KeepPictures(bool keep) { keep_pictures_ = keep; }

    std::vector<std::string> PrinterNames() override;
    std::unique_ptr<PrintDevice> OpenPrinter(const std::string& name,
                                             const PaperRequest& paper) override;
    std::unique_ptr<PrintDevice> OpenDefaultPrinter() override;
    std::unique_ptr<PrintDevice> ChoosePrinter(const std::string& preset,
                                               const PaperRequest& paper) override;

    const std::vector<Event>& Events() const { return events_; }
    // The events of one kind, e.g. Count("doc") documents, Count("page") pages.
    int Count(std::string_view what) const;
    std::vector<Event> Of(std::string_view what) const;
    // Presets the print dialog was opened with, in order.
    const std::vector<std::string>& DialogPresets() const { return dialog_presets_; }
    // Copies of the drawn pictures (with KeepPictures).
    std::vector<CPicture>& Pictures() { return pictures_; }

    // For the devices.
    void Record(Event event) { events_.push_back(std::move(event)); }
    // Whether the printer takes a document with pages now sent to it.
    bool TakesDocument(const std::string& name);
    void RecordPicture(const CPicture& picture);

private:
    std::unique_ptr<PrintDevice> Device(const std::string& name, const PaperRequest& paper,
                                        std::string how);

    struct Printer {
        int resolution = 300;
        bool fixed_resolution = false;
        PrinterStatus status = PrinterStatus::kReady;
    };

    std::vector<std::string> names_;
    std::map<std::string, Printer> printers_;
    std::map<std::string, int> refusing_;  // printer: documents it still takes
    std::string default_;
    std::deque<std::optional<std::string>> answers_;
    std::vector<std::string> dialog_presets_;
    std::vector<Event> events_;
    std::vector<CPicture> pictures_;
    bool keep_pictures_ = false;
};

}  // namespace kivrano
