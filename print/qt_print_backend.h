// The printer layer of the program: Qt Print Support, which on Linux prints through CUPS.
// QPrinterInfo lists the printers and names the default one; a QPrinter on the printer's default
// paper (QPrinterInfo::defaultPageSize, the PPD's default) is the device, turned as the sheet
// asks; a custom paper size becomes a custom QPageSize in millimetres; the print dialog is the
// dialog service's (Dialogs().ChoosePrinter, QPrintDialog in the program). libcups tells whether
// a queue takes jobs and whether it took the last one.
#pragma once

#include "print/print_backend.h"

class QPrinter;

namespace kivrano {

class QtPrintBackend : public PrintBackend {
public:
    std::vector<std::string> PrinterNames() override;
    std::unique_ptr<PrintDevice> OpenPrinter(const std::string& name,
                                             const PaperRequest& paper) override;
    std::unique_ptr<PrintDevice> OpenDefaultPrinter() override;
    std::unique_ptr<PrintDevice> ChoosePrinter(const std::string& preset,
                                               const PaperRequest& paper) override;
};

// Applies a paper request to a printer: a custom page of width x length tenths of a millimetre,
// upright, without margins. A request without custom paper leaves the printer's own paper.
void ApplyPaper(QPrinter& printer, const PaperRequest& paper);

}  // namespace kivrano
