// ScriptedDialogs: a dialog service that answers from queues a test fills, and records every
// question it was asked. An unanswered message returns Cancel (2), as Escape and the close box
// answer a box on screen, whatever its buttons and default; an unanswered print dialog confirms
// the printer as the print job chose it (the operator pressing Enter); an unanswered file or
// folder dialog counts as cancelled. All are counted in Unanswered() so a test can tell a missing
// answer from an intended one.
#pragma once

#include "mask/dialogs/dialog_service.h"

#include <deque>

namespace kivrano {

class ScriptedDialogs : public DialogService {
public:
    struct AskedMessage {
        std::string text;
        unsigned type = 0;
    };

    void AnswerMessage(int buttonId) { messageAnswers_.push_back(buttonId); }
    void AnswerFiles(std::vector<std::string> paths) { fileAnswers_.push_back(std::move(paths)); }
    void CancelFiles() { fileAnswers_.push_back({}); }
    void AnswerFolder(std::string path) { folderAnswers_.push_back(std::move(path)); }
    void CancelFolder() { folderAnswers_.push_back(std::nullopt); }
    void ConfirmPrinter() { printerAnswers_.push_back(true); }
    void CancelPrinter() { printerAnswers_.push_back(false); }

    int Message(std::string_view text, unsigned type) override;
    std::vector<std::string> OpenFiles(const FileDialogRequest& request) override;
    std::optional<std::string> BrowseFolder(const FolderDialogRequest& request) override;
    bool ChoosePrinter(QPrinter& printer) override;

    const std::vector<AskedMessage>& Messages() const { return messages_; }
    const std::vector<FileDialogRequest>& FileRequests() const { return fileRequests_; }
    const std::vector<FolderDialogRequest>& FolderRequests() const { return folderRequests_; }
    // The printers the print dialog opened on, in order.
    const std::vector<std::string>& PrinterRequests() const { return printerRequests_; }
    int Unanswered() const { return unanswered_; }

private:
    std::deque<int> messageAnswers_;
    std::deque<std::vector<std::string>> fileAnswers_;
    std::deque<std::optional<std::string>> folderAnswers_;
    std::deque<bool> printerAnswers_;
    std::vector<AskedMessage> messages_;
    std::vector<FileDialogRequest> fileRequests_;
    std::vector<FolderDialogRequest> folderRequests_;
    std::vector<std::string> printerRequests_;
    int unanswered_ = 0;
};

}  // namespace kivrano
