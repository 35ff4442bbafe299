// QtDialogs: the message box, file, folder and print dialogs the operator sees.
#include "image/qt/qt_application.h"
#include "mask/dialogs/application_title.h"
#include "mask/dialogs/dialog_service.h"
#include "mask/dialogs/file_filter.h"
#include "mask/dialogs/message_box.h"
#include "mask/dialogs/message_type.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTreeView>

#include <atomic>

namespace kivrano {

namespace {

std::atomic<PrintDialogFunction> g_printDialogFunction{nullptr};

QWidget* MainWindowOwner()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

QMessageBox::StandardButton StandardButtonFor(int id)
{
    switch (id) {
        case kIdOk: return QMessageBox::Ok;
        case kIdCancel: return QMessageBox::Cancel;
        case kIdAbort: return QMessageBox::Abort;
        case kIdRetry: return QMessageBox::Retry;
        case kIdIgnore: return QMessageBox::Ignore;
        case kIdYes: return QMessageBox::Yes;
        case kIdNo: return QMessageBox::No;
        case kIdTryAgain: return QMessageBox::Retry;
        case kIdContinue: return QMessageBox::Ignore;
        default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon PlatformIcon(unsigned type)
{
    switch (MessageIconId(type)) {
        case 18201: return QMessageBox::Critical;
        case 18202: return QMessageBox::Question;
        case 18203: return QMessageBox::Warning;
        case 18204: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

// The platform's message box, whose Escape key and close box answer Cancel (2) whatever buttons
// it shows: never its default button, which may be "Ja" on a question that changes the station.
class PlatformBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool Cancelled() const { return cancelled_; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!event->matches(QKeySequence::Cancel)) {
            QMessageBox::keyPressEvent(event);
            return;
        }
        cancelled_ = true;
        reject();
    }
    // QMessageBox refuses to close without an escape button; the close box is Cancel here.
    void closeEvent(QCloseEvent* event) override
    {
        cancelled_ = true;
        QDialog::closeEvent(event);
    }

private:
    bool cancelled_ = false;
};

int PlatformMessage(std::string_view text, unsigned type)
{
    PlatformBox box(PlatformIcon(type), ApplicationTitle(),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::NoButton, MainWindowOwner());
    const MessageButtons buttons = PlatformBoxButtons(type);
    for (int id : buttons.ids) {
        QPushButton* button = box.addButton(StandardButtonFor(id));
        button->setProperty("kivranoId", id);
        if (id == buttons.defaultId)
            box.setDefaultButton(button);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (box.Cancelled() || !clicked)
        return kIdCancel;
    return clicked->property("kivranoId").toInt();
}

// The file dialog wide enough for its detail view, whose columns take the width of what they
// show: Qt's default size cuts the German type ("Verzeichnis") and the date.
void FitFileDialogColumns(QFileDialog& dialog)
{
    dialog.resize(dialog.sizeHint().expandedTo(QSize(900, 560)));
    if (auto* details = dialog.findChild<QTreeView*>())
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

}  // namespace

// Without an application object nothing can be shown: nobody answers, so a message answers
// Cancel (2), as Escape would; a file or folder dialog counts as cancelled.
int QtDialogs::Message(std::string_view text, unsigned type)
{
    if (!IsWidgetApplication())
        return kIdCancel;
    if (text.find('<') == std::string_view::npos)
        return PlatformMessage(text, type);
    CMyMessageBox box(text, type, MainWindowOwner());
    return box.exec();
}

std::vector<std::string> QtDialogs::OpenFiles(const FileDialogRequest& request)
{
    if (!IsWidgetApplication())
        return {};
    QFileDialog dialog(MainWindowOwner());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    QStringList filters;
    for (const auto& filter : ParseFileFilter(request.filter))
        filters << QString::fromStdString(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.startFolder.empty())
        dialog.setDirectory(QString::fromStdString(request.startFolder));
    FitFileDialogColumns(dialog);
    std::vector<std::string> chosen;
    if (dialog.exec() != QDialog::Accepted)
        return chosen;
    for (const QString& path : dialog.selectedFiles())
        chosen.push_back(QDir::toNativeSeparators(path).toStdString());
    return chosen;
}

std::optional<std::string> QtDialogs::BrowseFolder(const FolderDialogRequest& request)
{
    if (!IsWidgetApplication())
        return std::nullopt;
    QFileDialog dialog(MainWindowOwner());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, !request.includeFiles);
    // Without the new-folder button the dialog offers no way to create, rename or delete.
    dialog.setOption(QFileDialog::ReadOnly, !request.newFolderButton);
    const QString root = QDir::cleanPath(QString::fromStdString(request.root));
    const auto within_root = [root](const QString& folder) {
        const QString path = QDir::cleanPath(folder);
        return path == root || path.startsWith(root.endsWith('/') ? root : root + '/');
    };
    const QString shown = QString::fromStdString(request.shownFirst);
    if (!shown.isEmpty() && (request.root.empty() || within_root(shown)))
        dialog.setDirectory(shown);
    else if (!request.root.empty())
        dialog.setDirectory(root);
    if (!request.root.empty()) {
        // The tree is rooted at the start folder: the operator cannot go above it.
        QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog,
                         [&dialog, root, within_root](const QString& entered) {
                             if (!within_root(entered))
                                 dialog.setDirectory(root);
                         });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().front()).toStdString();
}

bool QtDialogs::ChoosePrinter(QPrinter& printer)
{
    if (PrintDialogFunction function = g_printDialogFunction.load())
        return function(printer);
    // The dialog is a widget: without a widget application (kivrano-tool) it counts as cancelled.
    if (!IsWidgetApplication())
        return false;
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

PrintDialogFunction SetPrintDialogFunction(PrintDialogFunction function)
{
    return g_printDialogFunction.exchange(function);
}

}  // namespace kivrano
