// The printer layer under CPrintJob and the printer list: a PrintBackend lists the installed
// printers and opens a PrintDevice (one printer with its paper settings) by name, as the system's
// default printer, or through the print dialog. The program uses the Qt backend (Qt Print Support
// on CUPS); tests install a RecordingPrintBackend (tests/support), which prints nothing and
// records every call.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kivrano {

class CPicture;

// Whether a printer takes jobs now, as its spooler tells.
enum class PrinterStatus {
    kReady,      // installed, enabled and accepting jobs
    kMissing,    // the spooler does not know it (any more)
    kStopped,    // disabled: jobs would wait in the queue
    kRejecting,  // refuses new jobs
};

// A custom paper size in tenths of a millimetre (roll printers), or none.
struct PaperRequest {
    bool custom = false;
    int width = 0;   // tenths of a millimetre
    int length = 0;  // tenths of a millimetre
};

// One opened printer. It opens on the printer's own default paper (or the custom paper asked
// for), upright, the whole sheet addressable without margins. Pages are drawn in device pixels.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // The printer's name as the system knows it.
    virtual std::string DeviceName() const = 0;
    // Dots per inch across the page: the pixels DrawPicture's boxes are measured in.
    virtual int ResolutionX() const = 0;
    // Asks for `dpi` page pixels per inch for the next document (before its first page); the
    // device may keep its own, so read ResolutionX back.
    virtual void SetResolution(int dpi) = 0;
    // Turns the paper to landscape (or back upright) for the next document, before its first
    // page.
    virtual void SetLandscape(bool landscape) = 0;
    // Whether the printer takes jobs now.
    virtual PrinterStatus Status() const = 0;
    virtual void StartDoc(std::string_view title) = 0;
    // False when the page (with the first page, the document) could not be opened.
    virtual bool StartPage() = 0;
    // Stretches the whole picture to (x, y, width, height) of the current page.
    virtual void DrawPicture(const CPicture& picture, int x, int y, int width, int height) = 0;
    virtual void EndPage() = 0;
    // Sends the document; false when it could not be finished or the spooler refused the job.
    virtual bool EndDoc() = 0;
};

class PrintBackend {
public:
    virtual ~PrintBackend() = default;
    // The installed printers in the system's order.
    virtual std::vector<std::string> PrinterNames() = 0;
    // The named printer with the paper applied; null when it does not exist or cannot be read.
    virtual std::unique_ptr<PrintDevice> OpenPrinter(const std::string& name,
                                                     const PaperRequest& paper) = 0;
    // The system's default printer as it is set up; null when there is none.
    virtual std::unique_ptr<PrintDevice> OpenDefaultPrinter() = 0;
    // Shows the print dialog on `preset` (empty: the dialog's own choice) with the paper applied
    // to the preset printer; the printer the operator confirmed, or null when cancelled.
    virtual std::unique_ptr<PrintDevice> ChoosePrinter(const std::string& preset,
                                                       const PaperRequest& paper) = 0;
};

// The backend in use: the Qt backend unless one was installed.
PrintBackend& PrintBackendInUse();
// Installs a backend (nullptr returns to the Qt backend). The caller keeps it alive while
// installed.
void SetPrintBackend(PrintBackend* backend);

// Installs a backend for the lifetime of the object.
class ScopedPrintBackend {
public:
    explicit ScopedPrintBackend(PrintBackend& backend) { SetPrintBackend(&backend); }
    ~ScopedPrintBackend() { SetPrintBackend(nullptr); }
    ScopedPrintBackend(const ScopedPrintBackend&) = delete;
    ScopedPrintBackend& operator=(const ScopedPrintBackend&) = delete;
};

}  // namespace kivrano
