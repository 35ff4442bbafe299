// Qt Print Support behind the printer layer.
#include "print/qt_print_backend.h"

#include "image/picture.h"
#include "image/qt/picture_qimage.h"

#include <QApplication>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <atomic>

namespace kivrano {

namespace {

bool ShowQtPrintDialog(QPrinter& printer)
{
    // The dialog is a widget: without a widget application (kivrano-tool) it counts as cancelled.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

std::atomic<PrintDialogFunction> dialog_function{nullptr};

class QtPrintDevice : public PrintDevice {
public:
    explicit QtPrintDevice(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}
    ~QtPrintDevice() override { EndDoc(); }

    std::string DeviceName() const override { return printer_->printerName().toStdString(); }
    int ResolutionX() const override { return printer_->resolution(); }

    void StartDoc(std::string_view title) override
    {
        EndDoc();
        printer_->setDocName(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
    }

    // QPainter::begin opens the document with its first page; each later page is a newPage.
    void StartPage() override
    {
        if (!painter_.isActive())
            painter_.begin(printer_.get());
        else
            printer_->newPage();
    }

    void DrawPicture(const CPicture& picture, int x, int y, int width, int height) override
    {
        if (!painter_.isActive() || picture.IsEmpty())
            return;
        painter_.drawImage(QRect(x, y, width, height), WrapStore(picture.Store()));
    }

    void EndPage() override {}

    // Ending the painter sends the document to the printer.
    void EndDoc() override
    {
        if (painter_.isActive())
            painter_.end();
    }

private:
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
};

std::unique_ptr<QPrinter> PrinterFor(const QPrinterInfo& info)
{
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setFullPage(true);
    return printer;
}

}  // namespace

PrintDialogFunction SetPrintDialogFunction(PrintDialogFunction function)
{
    return dialog_function.exchange(function);
}

void ApplyPaper(QPrinter& printer, const PaperRequest& paper)
{
    if (!paper.custom || paper.width <= 0 || paper.length <= 0)
        return;
    QPageSize size(QSizeF(paper.width / 10.0, paper.length / 10.0), QPageSize::Millimeter,
                   QStringLiteral("Rolle"), QPageSize::ExactMatch);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(size);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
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
    PrintDialogFunction function = dialog_function.load();
    const bool confirmed = function != nullptr ? function(*printer) : ShowQtPrintDialog(*printer);
    if (!confirmed || printer->printerName().isEmpty())
        return nullptr;
    return std::make_unique<QtPrintDevice>(std::move(printer));
}

}  // namespace kivrano
