// The dialog interface in front of the message box, the file and folder dialogs and the print
// dialog. The program uses the Qt implementation; tests and operator scripts install a
// ScriptedDialogs with the answers queued, so operator flows run without anyone at the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPrinter;

namespace kivrano {

struct FileDialogRequest {
    std::string filter;  // "description|patterns|...||"
    bool multiple = false;
    std::string startFolder;  // empty: the dialog chooses
};

struct FolderDialogRequest {
    std::string root;  // the operator cannot leave it; empty: the whole tree
    bool includeFiles = false;
    bool newFolderButton = false;
    std::string shownFirst;  // the folder the dialog opens on (within the root); empty: its own
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows the text with the type's buttons and icon; the id of the pressed button.
    virtual int Message(std::string_view text, unsigned type) = 0;
    // The chosen paths in the dialog's order; empty when cancelled.
    virtual std::vector<std::string> OpenFiles(const FileDialogRequest& request) = 0;
    // The confirmed path; nothing when cancelled.
    virtual std::optional<std::string> BrowseFolder(const FolderDialogRequest& request) = 0;
    // The print dialog on a printer the print job prepared (the chosen printer and paper); true
    // when the operator confirmed, and the printer then holds the operator's choice.
    virtual bool ChoosePrinter(QPrinter& printer) = 0;
};

// The service in use: the Qt dialogs unless one was installed.
DialogService& Dialogs();
// Installs a service (nullptr returns to the Qt dialogs). The caller keeps it alive while
// installed.
void SetDialogService(DialogService* service);

// Installs a service for the lifetime of the object.
class ScopedDialogService {
public:
    explicit ScopedDialogService(DialogService& service) { SetDialogService(&service); }
    ~ScopedDialogService() { SetDialogService(nullptr); }
    ScopedDialogService(const ScopedDialogService&) = delete;
    ScopedDialogService& operator=(const ScopedDialogService&) = delete;
};

// The Qt implementation: QMessageBox for plain texts, CMyMessageBox for texts with markup,
// QFileDialog for files and folders, QPrintDialog for the printer.
class QtDialogs : public DialogService {
public:
    int Message(std::string_view text, unsigned type) override;
    std::vector<std::string> OpenFiles(const FileDialogRequest& request) override;
    std::optional<std::string> BrowseFolder(const FolderDialogRequest& request) override;
    bool ChoosePrinter(QPrinter& printer) override;
};

// For runs that keep the Qt dialogs but have nobody at the printer (tests on real printer
// queues): the Qt dialogs answer the print dialog with `function` (it gets the printer as the
// print job prepared it) instead of showing it; nullptr shows it again. Returns the function it
// replaces. Runs without anyone at the screen answer it through a ScriptedDialogs instead.
using PrintDialogFunction = bool (*)(QPrinter& printer);
PrintDialogFunction SetPrintDialogFunction(PrintDialogFunction function);

}  // namespace kivrano
