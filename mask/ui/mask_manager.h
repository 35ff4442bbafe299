// The mask framework's runtime: the MaskManager with the stack of open masks, the window options
// and the framework's hooks, and the operations the application calls on a mask (OpenMask,
// BuildMask, ShowMask, CloseTopMask, SendMaskEvent, NavigateKey, SetDefaultElement) and on its
// element windows.
//
// Calling order for every mask: OpenMask, LoadMask, optional changes of the records, BuildMask,
// ShowMask. Everything runs on the user-interface thread. A callback may open and close masks,
// also its own: windows of a closed mask are destroyed once control is back in the event loop,
// and events for a closed mask are dropped.
#pragma once

#include "mask/elements/element.h"
#include "mask/lang/cmask.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace kivrano {

class CMainFrame;
class MaskRuntime;

inline constexpr int kMaxOpenMasks = 100;
inline constexpr int kFirstElementId = 12100;

// The application's event function: mask slot, element number (-1 for the frame), event code.
using MaskCallback = std::function<void(int slot, int element, int code)>;

struct WindowOptions {
    bool statusBar = true;
    bool functionKeyBar = false;
    bool logoBar = true;
    bool fixedFormat = false;
    // Logo bitmaps: normal look, for a button face of (236, 233, 216), for (212, 208, 200).
    std::array<int, 3> logoBitmaps{};
    MaskColor background = MakeMaskColor(191, 227, 223);
    bool suppressWindowMenuLabel = false;
};

class MaskManager {
public:
    static MaskManager& Instance();

    // Stores the hooks, reads the no/yes words, fills the mask palette from the desktop and takes
    // the working directory as the base folder. The strings come from the one string table,
    // whatever `resourceId` names.
    void InitMaskFramework(int resourceId, std::function<void()> startupHook,
                           std::function<void()> updateHook = {});
    // The main window runs the startup hook once it is shown.
    void RunStartupHook();
    // Runs the update hook given to InitMaskFramework; the application calls it from its own
    // update timer.
    void RunUpdateHook();

    WindowOptions& Options() { return options_; }
    const std::array<std::string, 4>& NoYesWords() const { return noYes_; }
    std::string& LastError() { return lastError_; }

    // The main window masks open in; set by CMainFrame.
    void SetMainWindow(CMainFrame* window);
    CMainFrame* MainWindow() const;

    // The new mask, or null when 100 masks are open. Frames below are disabled by the modal
    // rules.
    CMask* OpenMask(MaskCallback callback, bool modal);
    void CloseTopMask();
    // Closes every open mask (program end, tests).
    void CloseAllMasks();

    int TopSlot() const { return top_; }
    CMask* MaskAt(int slot) const;
    int SlotOf(const CMask* mask) const;
    MaskRuntime* RuntimeOf(const CMask* mask) const;
    MaskRuntime* RuntimeAt(int slot) const;

    // Lays out every open mask in the available area, from slot 0 upwards.
    void ArrangeAll();

    // The navigation flag of the keyboard rules.
    bool NavigationFlag() const { return navigation_; }
    void SetNavigationFlag(bool on) { navigation_ = on; }

    // The element window that had the focus last (where function-key clicks send their key).
    QWidget* LastFocusedWindow() const { return lastFocused_; }
    void SetLastFocusedWindow(QWidget* window) { lastFocused_ = window; }

    // Function-key labels and status text.
    void UpdateFunctionKeys(CMask* mask, int element);
    // The labels for a table cell (when the bar is shown); the column's help text goes to the
    // status bar.
    void UpdateCellFunctionKeys(CMask* mask, int element, int column);
    void SetFunctionKeys(const std::array<std::string, kFunctionKeySlots>& texts);
    void ClearFunctionKeys();
    const std::array<std::string, kFunctionKeySlots>& FunctionKeyTexts() const { return keys_; }
    void SetStatusText(const std::string& text);
    // The check panes of the status bar (CMainFrame::SetCheckPanes); empty texts are left out.
    void SetCheckPanes(const std::vector<std::string>& texts);
    // A click on the function-key bar's button of `slot`.
    void FunctionKeyClicked(int slot);

    // The help (F1, the help menu): context 0 is the contents. Opens the user documentation;
    // tests replace the opener.
    void ShowHelp(int contextId);
    void SetHelpOpener(std::function<void(int contextId)> opener)
    {
        helpOpener_ = std::move(opener);
    }
    // The message of a failed range check; tests replace it.
    void ShowRangeMessage(QWidget* owner, const std::string& text);
    void SetRangeMessageHandler(std::function<void(QWidget*, const std::string&)> handler)
    {
        rangeMessage_ = std::move(handler);
    }
    // The framework's context menu below `below`.
    void ShowContextMenu(QWidget* below);

    // Window classes of element kinds the runtime does not build itself (tables, custom views):
    // a factory makes the window of an element of that kind.
    using ElementFactory =
        std::function<QWidget*(QWidget* parent, ElementHost* host, const MaskElement& element)>;
    void RegisterElementFactory(ElementKind kind, ElementFactory factory);
    const ElementFactory* FactoryFor(ElementKind kind) const;

private:
    MaskManager();
    void DisableBelowForOpen(bool modal);
    void EnableBelowForClose();

    std::array<MaskRuntime*, kMaxOpenMasks> stack_{};
    int top_ = -1;
    WindowOptions options_;
    std::function<void()> startupHook_;
    std::function<void()> updateHook_;
    std::array<std::string, 4> noYes_{"N", "J", "Nein", "Ja"};
    std::string lastError_;
    QPointer<CMainFrame> mainWindow_;
    QPointer<QWidget> lastFocused_;
    bool navigation_ = false;
    std::array<std::string, kFunctionKeySlots> keys_{};
    std::function<void(int)> helpOpener_;
    std::function<void(QWidget*, const std::string&)> rangeMessage_;
    std::vector<std::pair<ElementKind, ElementFactory>> factories_;
};

// ---- Operations on a mask (each does nothing for a mask that is not open) ----

// Closes the mask and every mask opened over it; does nothing for a mask that is not open.
void CloseMaskAndAbove(CMask* mask);
// Creates the frame and the element windows. 0, or -1 when the grid check fails; the empty
// frame then stays open until CloseTopMask.
int BuildMask(CMask* mask);
// Lays the mask out in the available area and focuses its FOCUSELEMENT.
void ShowMask(CMask* mask);
// Passes (slot, element, code) to the mask's callback; dropped without a callback.
void SendMaskEvent(CMask* mask, int element, int code);
// The keyboard rules for a key the element did not use.
void NavigateKey(CMask* mask, int element, int key);
// Makes `element` the default push button when it is an enabled PUSHBUTTON, else none.
void SetDefaultElement(CMask* mask, int element);

// The window of element `element`, or null.
CElement* ElementWindow(CMask* mask, int element);
template <typename T>
T* Element(CMask* mask, int element)
{
    return dynamic_cast<T*>(ElementWindow(mask, element));
}
// The frame window of the mask (a QMdiSubWindow), or null.
QWidget* MaskFrameWindow(CMask* mask);

}  // namespace kivrano
