// ScriptedDialogs: queued answers, recorded questions.
#include "mask/dialogs/scripted_dialogs.h"

#include "mask/dialogs/message_type.h"

#include <QPrinter>

namespace kivrano {

int ScriptedDialogs::Message(std::string_view text, unsigned type)
{
    messages_.push_back({std::string(text), type});
    if (messageAnswers_.empty()) {
        ++unanswered_;
        return kIdCancel;
    }
    const int answer = messageAnswers_.front();
    messageAnswers_.pop_front();
    return answer;
}

std::vector<std::string> ScriptedDialogs::OpenFiles(const FileDialogRequest& request)
{
    fileRequests_.push_back(request);
    if (fileAnswers_.empty()) {
        ++unanswered_;
        return {};
    }
    auto answer = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDialogs::BrowseFolder(const FolderDialogRequest& request)
{
    folderRequests_.push_back(request);
    if (folderAnswers_.empty()) {
        ++unanswered_;
        return std::nullopt;
    }
    auto answer = std::move(folderAnswers_.front());
    folderAnswers_.pop_front();
    return answer;
}

bool ScriptedDialogs::ChoosePrinter(QPrinter& printer)
{
    printerRequests_.push_back(printer.printerName().toStdString());
    if (printerAnswers_.empty()) {
        ++unanswered_;
        return true;
    }
    const bool confirmed = printerAnswers_.front();
    printerAnswers_.pop_front();
    return confirmed;
}

}  // namespace kivrano
