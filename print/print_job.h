// CPrintJob: one printer document. It selects a printer (by name, the system's default without
// a dialog, or through the print dialog preset to a printer), applies a custom paper size, and
// lets its caller start pages, draw pictures on them in device pixels and end them.
//
//   CPrintJob job;
//   if (!job.Open(name, showDialog, -1, customPaper, widthTenthMm, lengthTenthMm)) return false;
//   if (job.GetPrinterStatus() != PrinterStatus::kReady) ...tell the operator...
//   job.StartDocument();
//   job.SetResolution(300); job.SetLandscape(w > h);  // before the document's first page
//   job.StartPage(); job.DrawPicture(sheet, 0, 0, w, h, 0); job.EndPage();
//   job.EndDocument(); job.Close();
//   if (job.Failed()) ...the printer did not take the document...
//
// The printer opens on its own default paper (a custom paper replaces it), upright and without
// margins. A job may be opened again after Close. Destroying a job whose document is open ends
// the document first. The printer layer is the PrintBackend in use (print_backend.h).
#pragma once

#include "print/print_backend.h"

#include <memory>
#include <string>

namespace kivrano {

class CPicture;

// GetDeviceCaps index of the horizontal resolution in dots per inch.
constexpr int LOGPIXELSX = 88;
// The most page image files Close looks for.
constexpr int kMaxPageImageFiles = 1000;

// Alignment codes of DrawPicture.
enum PictureAlign : int {
    kAlignCentre = 0,
    kAlignTop = 1,
    kAlignBottom = 2,
    kAlignLeft = 3,
    kAlignRight = 4,
    kAlignTopLeft = 5,
    kAlignTopRight = 6,
    kAlignBottomLeft = 7,
    kAlignBottomRight = 8,
};

struct PictureBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureBox&, const PictureBox&) = default;
};

// Where a width x height picture lands in the box (x, y, boxWidth, boxHeight) with its aspect
// kept: as large as fits, then placed by the alignment code (an unknown code centres). An empty
// picture or box gives a box without area.
PictureBox FitPictureBox(int width, int height, int x, int y, int boxWidth, int boxHeight,
                         int align);

// The name of the page image file of page `page` (from 1): "print%03i.jpg".
std::string PageImageName(int page);

class CPrintJob {
public:
    CPrintJob();
    virtual ~CPrintJob();
    CPrintJob(const CPrintJob&) = delete;
    CPrintJob& operator=(const CPrintJob&) = delete;

    // Opens a printer. Without the dialog: the named printer with the paper applied, or the
    // system's default printer (as it is set up) for an empty name. With the dialog, or when the
    // named printer cannot be read: the print dialog, preset to `name` with the paper applied.
    // `channel` selects a printer channel, a feature this program does not have; pass -1.
    // True when a printer is open.
    bool Open(const std::string& name, bool showDialog, int channel, bool customPaper,
              int paperWidth, int paperLength);
    // The name of the printer the job opened (after a dialog, the one the operator chose).
    std::string GetDeviceName() const;
    // LOGPIXELSX: the horizontal resolution; 0 for other indices and without a printer.
    int GetDeviceCaps(int index) const;
    // Asks the printer for `dpi` pixels per inch for the document's pages (before its first
    // page); GetDeviceCaps then tells the resolution the printer really uses. 0 keeps its own.
    void SetResolution(int dpi);
    // The paper turned to landscape or upright for the document (before its first page).
    void SetLandscape(bool landscape);
    // Whether the opened printer takes jobs now; kMissing without a printer.
    PrinterStatus GetPrinterStatus() const;
    // True once a page or document of this job could not be opened or sent since Open.
    bool Failed() const { return failed_; }
    // Opens a document named after the program. Always true.
    bool StartDocument();
    void StartPage();
    // Draws the picture into (x, y, x + cx, y + cy) of the page in device pixels, keeping its
    // aspect, placed by the alignment code. An empty picture draws nothing.
    void DrawPicture(const CPicture& picture, int x, int y, int cx, int cy, int align);
    void EndPage();
    // Ends the page and the document; the document is sent to the printer.
    void EndDocument();
    // Deletes the page image files tmp/"print%03i.jpg" of the last document (at most 1000) and
    // lets the printer go.
    void Close();

    bool IsDocumentOpen() const { return document_open_; }
    int PageCount() const { return page_count_; }

protected:
    // Selects the fixed text font for a new document. Pictures are all this program prints, so
    // there is no text state to reset.
    virtual void ResetTextFont() {}

private:
    std::unique_ptr<PrintDevice> device_;
    bool document_open_ = false;
    int page_count_ = 0;
    bool failed_ = false;
};

// The document name of every print job.
inline constexpr const char* kPrintDocumentName = "Kivrano V2.4";

}  // namespace kivrano
