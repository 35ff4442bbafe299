// The station: the one application object of a run. It owns the application state (photo list,
// settings, format mode), opens the two main masks (the left button panel 30501 and the
// thumbnail page 30601) and dispatches their events, refreshes the thumbnail page and runs the
// thumbnail workers. The editor, printing, saving and the settings mask are entered from here and
// return through OpenMainMasks.
#pragma once

#include "app/core/photo_list.h"

#include <string>
#include <vector>

namespace kivrano {

struct CMask;

class Station {
public:
    static Station& Instance();

    AppState& State() { return state_; }

    // The start-up hook: clears the list, reads the settings, looks up the fixed format named on
    // the command line (empty: none; exact comparison), opens the main masks. Returns false when
    // the named format does not exist (the program then ends).
    bool Start(const std::string& fixed_format_name);
    // 0 while the start-up hook has not run, 1 once the station started, -1 when it ended.
    int StartResult() const { return start_result_; }

    // Opens the left panel and the thumbnail page with the current list.
    void OpenMainMasks();
    // Closes both main masks (before the editor or the settings mask opens).
    void CloseMainMasks();
    CMask* PanelMask() const { return panel_; }
    CMask* PageMask() const { return page_; }

    // Refreshes the thumbnail page: thumbnails of the visible page under the progress dialog,
    // slot buttons, page controls; then the background worker for the rest.
    void ShowPage();

    // Stops the background thumbnail worker and waits until it has left its loop; every change
    // of the list's size or crop fields outside the visible page happens after this.
    void StopThumbnailWorker();
    // Waits until the background thumbnail worker is done (scripted runs and tests).
    void WaitForThumbnailWorker();

    // Empties both crops of every entry and refreshes the page (format or free size changed).
    void ResetAllCrops();
    // Empties the crops the operator has not placed in the editor and refreshes the page, so
    // they are placed again (face finding switched); the operator's crops stay.
    void ResetDefaultCrops();

    // Adds photo files to the list (at most up to 300 entries) and refreshes the page.
    // Returns the number added.
    int AddPhotos(const std::vector<std::string>& paths);

    // The panel's two import buttons.
    void ImportFromUsb();
    void ImportFromFolder();

    // Switches the format mode (the four format buttons) and chooses a special format.
    void SwitchFormat(FormatMode mode);
    void ChooseSpecialFormat(int index);

private:
    Station() = default;
    void OnMaskEvent(int slot, int element, int code);
    void OnPanelPressed(int element);
    void OnPagePressed(int element);
    void SetUpPanel();
    void ShowFormatButtons();
    void FillSlot(int slot);
    void HideSlot(int slot);
    void ShowPageControls();
    void ShowCount(int slot);
    void TurnSlot(int slot, int quarter_turns);
    void MakePageThumbnails();
    void StartThumbnailWorker();
    void SetDefaultRotations();
    void ApplyRotationsForSpecialFormat();
    void PressPrint();

    AppState state_;
    CMask* panel_ = nullptr;
    CMask* page_ = nullptr;
    bool tmp_warning_shown_ = false;
    int start_result_ = 0;
};

}  // namespace kivrano
