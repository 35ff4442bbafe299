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

#include <atomic>
#include <string>

namespace kivrano {

namespace {

// Only the photos with a count, or all of them? Asked only when some but not all photos have a
// count; otherwise all selected photos are saved (save-all stays set).
void AskWhichPhotos(AppState& state)
{
    PhotoList& list = state.list;
    list.save_all = true;
    int with_count = 0;
    for (int i = 0; i < list.count; ++i)
        with_count += list.entries[i].print_count > 0 ? 1 : 0;
    if (with_count == 0 || with_count == list.count)
        return;
    const int answer =
        ShowMessage("Wollen Sie nur die Bilder mit 'Stückzahl > 0' kopieren, oder alle Bilder ?",
                    kMessageYesNo | kMessageIconQuestion);
    if (answer == kIdYes)
        list.save_all = false;
}

// Overwrite the files that already exist in the folder? False when the operator cancelled.
bool AskOverwrite(AppState& state)
{
    state.list.overwrite = true;
    const int existing = CountExistingTargets(state);
    if (existing == 0)
        return true;
    const int answer = ShowMessage(std::to_string(existing) +
                                       " Bilder sind im Zielordner bereits vorhanden !\n"
                                       "... sollen die Bilder überschrieben werden ?",
                                   kMessageYesNoCancel | kMessageIconQuestion);
    if (answer == kIdCancel)
        return false;
    if (answer == kIdNo)
        state.list.overwrite = false;
    return true;
}

// Runs SaveJob on the progress dialog's worker thread; the number saved, or -1 when cancelled.
int SaveUnderProgress(AppState& state)
{
    std::atomic<int> saved{0};
    auto worker = [&](void*) {
        WaitUntilProgressShown();
        if (ProgressRunning()) {
            SetProgressStatus("", 0);
            SendProgressMessage(kProgressRefresh);
            saved = SaveJob(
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
    return finished ? saved.load() : -1;
}

}  // namespace

bool IsSelectedForSaving(const AppState& state, int index)
{
    return state.list.save_all || state.list.entries[index].print_count > 0;
}

bool WillBeSaved(const AppState& state, int index)
{
    if (!IsSelectedForSaving(state, index))
        return false;
    return state.list.overwrite ||
           !FileExists(SaveTargetPath(state.list.save_folder, state.list.entries[index].file_path));
}

int CountExistingTargets(const AppState& state)
{
    int existing = 0;
    for (int i = 0; i < state.list.count; ++i) {
        if (IsSelectedForSaving(state, i) &&
            FileExists(SaveTargetPath(state.list.save_folder, state.list.entries[i].file_path)))
            ++existing;
    }
    return existing;
}

int SavePhoto(AppState& state, const std::string& folder, int index)
{
    return ComposeForSaving(folder, state, index);
}

int SaveJob(AppState& state, const std::function<bool()>& running,
            const std::function<void(int percent, const std::string& file)>& progress)
{
    int total = 0;
    for (int i = 0; i < state.list.count; ++i)
        total += WillBeSaved(state, i) ? 1 : 0;
    int saved = 0;
    for (int i = 0; i < state.list.count; ++i) {
        if (running && !running())
            break;
        // Checked again here: an earlier photo of the same name may have just made the target.
        if (!WillBeSaved(state, i))
            continue;
        if (SavePhoto(state, state.list.save_folder, i) == 0)
            ++saved;
        if (progress && total > 0)
            progress(saved * 100 / total, FileNameOf(state.list.entries[i].file_path));
    }
    return saved;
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
    AskWhichPhotos(state);
    state.list.save_folder.clear();
    std::string folder;
    if (!ChooseFolder(folder, "", false, true) || folder.empty())
        return;
    // The whole path: a cut one would name another folder than the one chosen.
    state.list.save_folder = folder;
    if (!AskOverwrite(state))
        return;
    {
        // Photos saved before their thumbnails were made get their size, hence the format's crop.
        WaitCursor wait;
        MeasureUnmeasuredPhotos(state, [&state](int i) { return WillBeSaved(state, i); });
    }
    const int saved = SaveUnderProgress(state);
    if (saved >= 0)
        ShowMessage(std::to_string(saved) + " Bilder wurden gespeichert !",
                    kMessageOk | kMessageIconInformation);
}

}  // namespace kivrano
