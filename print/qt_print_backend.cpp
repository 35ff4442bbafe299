// Qt Print Support behind the printer layer.
#include "print/qt_print_backend.h"

#include "image/picture.h"
#include "image/qt/picture_qimage.h"
#include "mask/dialogs/dialog_service.h"
#include "print/cups_queue.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace kivrano {

namespace {

class QtPrintDevice : public PrintDevice {
public:
    explicit QtPrintDevice(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}
    ~QtPrintDevice() override { EndDoc(); }

    std::string DeviceName() const override { return printer_->printerName().toStdString(); }
    int ResolutionX() const override { return printer_->resolution(); }

    // QPrinter takes a resolution and an orientation only before its painter begins.
    void SetResolution(int dpi) override
    {
        if (!painter_.isActive() && dpi > 0)
            printer_->setResolution(dpi);
    }

    // The page lies across when asked, whichever way the driver describes its paper (a 4 x 6 in
    // size may be given as 4 wide or as 6 wide).
    void SetLandscape(bool landscape) override
    {
        if (painter_.isActive())
            return;
        const QSizeF paper = printer_->pageLayout().pageSize().size(QPageSize::Point);
        const bool paper_across = paper.width() > paper.height();
        printer_->setPageOrientation(landscape == paper_across ? QPageLayout::Portrait
                                                               : QPageLayout::Landscape);
    }

    PrinterStatus Status() const override
    {
        if (!printer_->outputFileName().isEmpty())
            return PrinterStatus::kReady;  // printing to a file: no queue to ask
        return CupsQueueStatus(DeviceName());
    }

    void StartDoc(std::string_view title) override
    {
        EndDoc();
        printer_->setDocName(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
    }

    // QPainter::begin opens the document with its first page; each later page is a newPage.
    bool StartPage() override
    {
        if (!painter_.isActive()) {
            if (!painter_.begin(printer_.get()))
                return false;
            // The sheets are 300 pixels per inch; the printer scales them into their boxes.
            painter_.setRenderHint(QPainter::SmoothPixmapTransform);
            return true;
        }
        return printer_->newPage();
    }

    void DrawPicture(const CPicture& picture, int x, int y, int width, int height) override
    {
        if (!painter_.isActive() || picture.IsEmpty())
            return;
        painter_.drawImage(QRect(x, y, width, height), WrapStore(picture.Store()));
    }

    void EndPage() override {}

    // Ending the painter sends the document to the printer: Qt hands the job to CUPS there and
    // keeps CUPS's answer to itself, so the answer is read back from libcups.
    bool EndDoc() override
    {
        if (!painter_.isActive())
            return true;
        const bool ended = painter_.end();
        const bool spooled = !printer_->outputFileName().isEmpty() || !CupsRefusedLastRequest();
        return ended && spooled && printer_->printerState() != QPrinter::Error;
    }

private:
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
};

// The whole sheet addressable from the paper's corner, without margins.
void UseFullPage(QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// A printer on its own default paper, upright. (QPrinter starts on A4 whatever the queue has.)
std::unique_ptr<QPrinter> PrinterFor(const QPrinterInfo& info)
{
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    const QPageSize paper = info.defaultPageSize();
    if (paper.isValid())
        printer->setPageSize(paper);
    printer->setPageOrientation(QPageLayout::Portrait);
    UseFullPage(*printer);
    return printer;
}

}  // namespace

void ApplyPaper(QPrinter& printer, const PaperRequest& paper)
{
    if (!paper.custom || paper.width <= 0 || paper.length <= 0)
        return;
    QPageSize size(QSizeF(paper.width / 10.0, paper.length / 10.0), QPageSize::Millimeter,
                   QStringLiteral("Rolle"), QPageSize::ExactMatch);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(size);
    UseFullPage(printer);
}

std::vector<std::string> QtPrintBackend::PrinterNames()
{
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(name.toStdString());
    return names;
}

std::unique_ptr<PrintDevice> QtPrintBackend::OpenPrinter(const std::string& name,
                                                         const PaperRequest& paper)
{
    if (name.empty())
        return nullptr;
    QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
    if (info.isNull())
        return nullptr;
    auto printer = PrinterFor(info);
    ApplyPaper(*printer, paper);
    return std::make_unique<QtPrintDevice>(std::move(printer));
}

std::unique_ptr<PrintDevice> QtPrintBackend::OpenDefaultPrinter()
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QtPrintDevice>(PrinterFor(info));
}

std::unique_ptr<PrintDevice> QtPrintBackend::ChoosePrinter(const std::string& preset,
                                                           const PaperRequest& paper)
{
    QPrinterInfo info;
    if (!preset.empty())
        info = QPrinterInfo::printerInfo(QString::fromStdString(preset));
    if (info.isNull())
        info = QPrinterInfo::defaultPrinter();
    auto printer = PrinterFor(info);
    if (!preset.empty() && printer->printerName() == QString::fromStdString(preset))
        ApplyPaper(*printer, paper);
    const bool confirmed = Dialogs().ChoosePrinter(*printer);
    if (!confirmed || printer->printerName().isEmpty())
        return nullptr;
    UseFullPage(*printer);  // the paper the operator confirmed, still without margins
    return std::make_unique<QtPrintDevice>(std::move(printer));
}

}  // namespace kivrano
