// The windows of an open mask: its frame in the document area (CMaskFrame, a QMdiSubWindow), the
// client window that parents the element windows (CMaskWnd), and MaskRuntime, which holds the
// mask's records and runtime fields and answers the element windows as their host.
#pragma once

#include "mask/elements/element_host.h"
#include "mask/layout/mask_window.h"
#include "mask/ui/mask_manager.h"

#include <QFrame>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>

#include <vector>

namespace kivrano {

class CGroupBox;
class MaskRuntime;

class CMaskWnd : public QFrame {
    Q_OBJECT
public:
    CMaskWnd(QWidget* parent, MaskRuntime* runtime);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MaskRuntime* runtime_;
};

class CMaskFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CMaskFrame(MaskRuntime* runtime);
    CMaskWnd* Client() const { return client_; }
    // Side border and top overhead of the frame around the client window.
    int BorderWidth() const;
    int TopOverhead() const;
    void DetachRuntime() { runtime_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    MaskRuntime* runtime_;
    CMaskWnd* client_;
};

class MaskRuntime : public QObject, public ElementHost, public MaskWindowInterface {
    Q_OBJECT
public:
    MaskRuntime(MaskCallback callback, bool modal);
    ~MaskRuntime() override;

    CMask mask;
    // Tells this mask apart from every other one opened in the process, also from a later mask
    // whose records land at the same addresses.
    const std::uint64_t serial;
    int slot = -1;
    bool modal = false;
    MaskCallback callback;
    int iconId = 0;
    int lastFocusedElement = -1;
    bool closed = false;

    CMaskFrame* Frame() const { return frame_; }
    CElement* Window(int element) const;
    CGroupBox* StaticWindow(int index) const;

    int Build();
    void Show();
    void Arrange();
    // Hides the frame and schedules the windows for deletion; the runtime itself goes with them.
    void Close();
    void SetFrameEnabled(bool enabled);
    void ActivateFrame();
    void FocusFocusElement();

    void SendEvent(int element, int code);
    void SetDefault(int element);
    void PressDefaultButton();

    // ElementHost
    void NavigateKey(int element, int key) override;
    void ElementPressed(int element) override;
    void ElementFocusIn(int element) override;
    void CellFocusIn(int element, int column) override;
    void ElementFocusOut(int element) override;
    bool NavigationFlag() const override;
    void SetNavigationFlag(bool on) override;
    void ShowHelp(int element) override;
    void ShowContextMenu(int element, QWidget* below) override;
    void ShowRangeMessage(QWidget* field, const std::string& text) override;
    bool IsDefaultElement(int element) const override;
    void FunctionKeysChanged(int element) override;
    void CellFunctionKeysChanged(int element, int column) override;
    void SetRadioChecked(int element, bool on) override;
    uint32_t BackgroundColor() const override;
    int BackgroundBrush() const override { return mask.brush; }
    void ElementEnabledChanged(int element, bool enabled) override;

    // MaskWindowInterface
    void MoveFrame(const MaskRect& rect, bool repaint) override;
    MaskRect ClientRect() const override;
    void MoveElementWindow(int element, const MaskRect& rect) override;
    void MoveStaticWindow(int staticElement, const MaskRect& rect) override;

private:
    void CreateFrame();
    void CreateElementWindows();
    QWidget* CreateElementWindow(MaskElement& element);

    QPointer<CMaskFrame> frame_;
    std::vector<CElement*> windows_;
    std::vector<QWidget*> rawWindows_;  // every element window, also those of factories
    std::vector<CGroupBox*> statics_;
};

}  // namespace kivrano
