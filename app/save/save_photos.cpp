// The save dialogue and the save job.
#include "app/save/save_photos.h"

#include "app/sheets/photo_sizes.h"
#include "app/sheets/sheet_layout.h"
#include "image/qt/wait_cursor.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/progress_runner.h"
#include "mask/dialogs/show_message.h"
#include "system/files.h"
#include "system/paths.h"
#include "system/program_folders.h"

#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace kivrano {

namespace {

// The photo files of the list, by the file each path leads to (links, another spelling of the
// name on a stick that ignores case), so that saving never writes over one of them.
class ListPhotoFiles {
public:
    explicit ListPhotoFiles(const AppState& state)
    {
        for (int i = 0; i < state.list.count; ++i) {
            if (const auto file = FileOf(state.list.entries[i].file_path))
                files_.insert(*file);
        }
    }
    bool Holds(const std::string& path) const
    {
        const auto file = FileOf(path);
        return file && files_.count(*file) > 0;
    }

private:
    using FileId = std::pair<dev_t, ino_t>;
    static std::optional<FileId> FileOf(const std::string& path)
    {
        struct stat status {};
        if (path.empty() || ::stat(NativePath(path).c_str(), &status) != 0)
            return std::nullopt;
        return FileId{status.st_dev, status.st_ino};
    }
    std::set<FileId> files_;
};

std::string TargetOf(const AppState& state, int index)
{
    return SaveTargetPath(state.list.save_folder, state.list.entries[index].file_path);
}

bool WillBeSaved(const AppState& state, int index, const ListPhotoFiles& photos)
{
    if (!IsSelectedForSaving(state, index))
        return false;
    const std::string target = TargetOf(state, index);
    return !photos.Holds(target) && (state.list.overwrite || !FileExists(target));
}

// Only the photos with a count, or all of them? Asked only when some but not all photos have a
// count; otherwise all selected photos are saved (save-all stays set). False when the operator
// cancelled (Escape, the close box).
bool AskWhichPhotos(AppState& state)
{
    PhotoList& list = state.list;
    list.save_all = true;
    int with_count = 0;
    for (int i = 0; i < list.count; ++i)
        with_count += list.entries[i].print_count > 0 ? 1 : 0;
    if (with_count == 0 || with_count == list.count)
        return true;
    const int answer =
        ShowMessage("Wollen Sie nur die Bilder mit 'Stückzahl > 0' kopieren, oder alle Bilder ?",
                    kMessageYesNo | kMessageIconQuestion);
    if (answer == kIdYes)
        list.save_all = false;
    return answer == kIdYes || answer == kIdNo;
}

// Overwrite the files that already exist in the folder? "Nein" is the default: Enter never
// replaces files. False when the operator cancelled.
bool AskOverwrite(AppState& state)
{
    state.list.overwrite = true;
    const int existing = CountExistingTargets(state);
    if (existing == 0)
        return true;
    const int answer = ShowMessage(std::to_string(existing) +
                                       " Bilder sind im Zielordner bereits vorhanden !\n"
                                       "... sollen die Bilder überschrieben werden ?",
                                   kMessageYesNoCancel | kMessageIconQuestion | kMessageDefault2);
    if (answer == kIdNo)
        state.list.overwrite = false;
    return answer == kIdYes || answer == kIdNo;
}

// Runs SaveJob on the progress dialog's worker thread; nothing when cancelled.
std::optional<SaveOutcome> SaveUnderProgress(AppState& state)
{
    SaveOutcome outcome;
    auto worker = [&](void*) {
        WaitUntilProgressShown();
        if (ProgressRunning()) {
            SetProgressStatus("", 0);
            SendProgressMessage(kProgressRefresh);
            outcome = SaveJob(
                state, [] { return ProgressRunning(); },
                [](int percent, const std::string& file) {
                    SetProgressStatus(file, percent);
                    SendProgressMessage(kProgressRefresh);
                });
        }
        SendProgressMessage(kProgressFinished);
    };
    WaitCursor wait;
    const bool finished = RunWithProgress(worker, "... Bilder werden gespeichert", true);
    JoinProgressWorkers();
    if (!finished)
        return std::nullopt;
    return outcome;
}

}  // namespace

bool IsSelectedForSaving(const AppState& state, int index)
{
    return state.list.save_all || state.list.entries[index].print_count > 0;
}

bool TargetIsListPhoto(const AppState& state, int index)
{
    return ListPhotoFiles(state).Holds(TargetOf(state, index));
}

bool WillBeSaved(const AppState& state, int index)
{
    return WillBeSaved(state, index, ListPhotoFiles(state));
}

int CountExistingTargets(const AppState& state)
{
    const ListPhotoFiles photos(state);
    int existing = 0;
    for (int i = 0; i < state.list.count; ++i) {
        const std::string target = TargetOf(state, i);
        if (IsSelectedForSaving(state, i) && FileExists(target) && !photos.Holds(target))
            ++existing;
    }
    return existing;
}

int SavePhoto(AppState& state, const std::string& folder, int index)
{
    return ComposeForSaving(folder, state, index);
}

SaveOutcome SaveJob(AppState& state, const std::function<bool()>& running,
                    const std::function<void(int percent, const std::string& file)>& progress)
{
    const ListPhotoFiles photos(state);
    int total = 0;
    for (int i = 0; i < state.list.count; ++i)
        total += WillBeSaved(state, i, photos) ? 1 : 0;
    SaveOutcome outcome;
    for (int i = 0; i < state.list.count; ++i) {
        if (running && !running())
            break;
        const std::string& photo = state.list.entries[i].file_path;
        if (IsSelectedForSaving(state, i) && photos.Holds(TargetOf(state, i))) {
            outcome.left_out.AddListPhoto(photo);
            continue;
        }
        // Checked again here: an earlier photo of the same name may have just made the target.
        if (!WillBeSaved(state, i, photos))
            continue;
        const int result = SavePhoto(state, state.list.save_folder, i);
        if (result == kSheetComposed)
            ++outcome.saved;
        else
            outcome.left_out.Add(result, photo);
        if (progress && total > 0)
            progress(outcome.saved * 100 / total, FileNameOf(photo));
    }
    return outcome;
}

void SavePhotos(AppState& state)
{
    if (state.fixed_format_mode)
        return;
    if (state.list.count == 0) {
        ShowMessage("Sie haben noch keine Bilder ausgewählt !",
                    kMessageOk | kMessageIconInformation);
        return;
    }
    if (!AskWhichPhotos(state))
        return;
    state.list.save_folder.clear();
    std::string folder;
    if (!ChooseFolder(folder, "", false, true, FolderPath("", kFolderExport)) || folder.empty())
        return;
    // The whole path: a cut one would name another folder than the one chosen.
    state.list.save_folder = folder;
    if (!AskOverwrite(state))
        return;
    {
        // Photos saved before their thumbnails were made get their size, hence the format's crop.
        WaitCursor wait;
        const ListPhotoFiles photos(state);
        MeasureUnmeasuredPhotos(state,
                                [&state, &photos](int i) { return WillBeSaved(state, i, photos); });
    }
    const std::optional<SaveOutcome> outcome = SaveUnderProgress(state);
    if (!outcome)
        return;
    std::string message = std::to_string(outcome->saved) + " Bilder wurden gespeichert !";
    const std::string left_out = outcome->left_out.Message(SheetRun::kSave);
    if (!left_out.empty())
        message += "\n" + left_out;
    ShowMessage(message, kMessageOk | (left_out.empty() ? kMessageIconInformation
                                                        : kMessageIconExclamation));
}

}  // namespace kivrano
