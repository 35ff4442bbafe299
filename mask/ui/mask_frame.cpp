// The windows of an open mask and its runtime (see mask_frame.h).
#include "mask/ui/mask_frame.h"

#include "mask/elements/colors.h"
#include "mask/elements/combo_text.h"
#include "mask/elements/edit_text.h"
#include "mask/elements/key_codes.h"
#include "mask/elements/list_elements.h"
#include "mask/elements/picture_box.h"
#include "mask/elements/picture_button.h"
#include "mask/elements/pictures.h"
#include "mask/elements/push_button.h"
#include "mask/elements/static_text.h"
#include "mask/layout/grid_layout.h"
#include "mask/ui/main_window.h"
#include "mask/ui/navigation.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QPainter>
#include <QStyle>

namespace kivrano {

namespace {

QRect ToQRect(const MaskRect& r)
{
    return QRect(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
}

// The icon of captioned frames when the mask names none.
constexpr int kApplicationIconId = 128;

std::uint64_t NextMaskSerial()
{
    static std::uint64_t last = 0;
    return ++last;
}

bool ValidElement(const CMask& mask, int element)
{
    return element >= 0 && element < static_cast<int>(mask.elements.size());
}

}  // namespace

// ---- CMaskWnd ----

CMaskWnd::CMaskWnd(QWidget* parent, MaskRuntime* runtime) : QFrame(parent), runtime_(runtime)
{
    setObjectName("MaskWnd");
    const CMask& mask = runtime->mask;
    if (mask.editBorder || mask.inlet)
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else if (mask.title.empty() && !mask.noBorder)
        // A frame without a caption still has a dialog border, so a mask opened over another one
        // does not float borderless over it; NOBORDER removes it.
        setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    setAttribute(Qt::WA_OpaquePaintEvent, mask.color != kColorTransparent);
    setFocusPolicy(Qt::NoFocus);
}

void CMaskWnd::paintEvent(QPaintEvent* event)
{
    if (runtime_ && !runtime_->closed) {
        QPainter painter(this);
        const CMask& mask = runtime_->mask;
        QImage pattern = mask.brush > 0 ? ResourceImage(mask.brush) : QImage();
        if (!pattern.isNull())
            painter.fillRect(rect(), QBrush(pattern));
        else if (mask.color != kColorTransparent)
            painter.fillRect(rect(), ToQColor(mask.color));
    }
    QFrame::paintEvent(event);
}

// ---- CMaskFrame ----

CMaskFrame::CMaskFrame(MaskRuntime* runtime) : runtime_(runtime)
{
    setObjectName("MaskFrame");
    const CMask& mask = runtime->mask;
    if (!mask.title.empty()) {
        setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        setWindowTitle(QString::fromStdString(mask.title));
        QImage icon = ResourceImage(runtime->iconId > 0 ? runtime->iconId : kApplicationIconId);
        if (icon.isNull()) {
            icon = QImage(16, 16, QImage::Format_ARGB32);
            icon.fill(Qt::transparent);
        }
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    } else {
        // Without a caption the client draws the frame's border (see CMaskWnd).
        setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    }
    setAttribute(Qt::WA_DeleteOnClose, false);
    client_ = new CMaskWnd(this, runtime);
    setWidget(client_);
}

int CMaskFrame::BorderWidth() const
{
    return contentsMargins().left();
}

int CMaskFrame::TopOverhead() const
{
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom() - margins.left();
}

void CMaskFrame::closeEvent(QCloseEvent* event)
{
    // The close command becomes event 27 for the frame; the application decides whether the
    // mask closes. A mask without a callback closes at once when it is the top mask.
    event->ignore();
    if (!runtime_ || runtime_->closed)
        return;
    if (runtime_->callback) {
        runtime_->SendEvent(-1, KeyEscape);
        return;
    }
    MaskManager& manager = MaskManager::Instance();
    if (manager.RuntimeAt(manager.TopSlot()) == runtime_)
        manager.CloseTopMask();
}

void CMaskFrame::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    MaskManager::Instance().ShowContextMenu(this);
}

void CMaskFrame::focusInEvent(QFocusEvent* event)
{
    QMdiSubWindow::focusInEvent(event);
    if (runtime_ && !runtime_->closed)
        runtime_->FocusFocusElement();
}

// ---- MaskRuntime ----

MaskRuntime::MaskRuntime(MaskCallback callbackFunction, bool modalMask)
    : serial(NextMaskSerial()), modal(modalMask), callback(std::move(callbackFunction))
{
}

MaskRuntime::~MaskRuntime()
{
    if (frame_)
        delete frame_.data();
}

CElement* MaskRuntime::Window(int element) const
{
    if (element < 0 || element >= static_cast<int>(windows_.size()))
        return nullptr;
    return windows_[static_cast<size_t>(element)];
}

CGroupBox* MaskRuntime::StaticWindow(int index) const
{
    if (index < 0 || index >= static_cast<int>(statics_.size()))
        return nullptr;
    return statics_[static_cast<size_t>(index)];
}

void MaskRuntime::CreateFrame()
{
    CMainFrame* main = MaskManager::Instance().MainWindow();
    frame_ = new CMaskFrame(this);
    if (main)
        main->DocumentArea()->addSubWindow(frame_);
    frame_->show();
    // The frame's first arrangement is that of the empty grid.
    std::vector<MaskElement> elements = std::move(mask.elements);
    std::vector<MaskStaticElement> statics = std::move(mask.statics);
    mask.elements.clear();
    mask.statics.clear();
    Arrange();
    mask.elements = std::move(elements);
    mask.statics = std::move(statics);
}

QWidget* MaskRuntime::CreateElementWindow(MaskElement& e)
{
    QWidget* parent = frame_->Client();
    const int n = e.number;
    if (const auto* factory = MaskManager::Instance().FactoryFor(e.kind)) {
        if (QWidget* made = (*factory)(parent, this, e))
            return made;
    }
    const ElementStyle style = StyleOfElement(e);
    switch (e.kind) {
        case ElementKind::EditText:
            if (e.multiLine)
                return new CMultiLineEdit(parent, this, n, style);
            return new CEditText(parent, this, n, style);
        case ElementKind::EditInt: return new CEditInt(parent, this, n, style);
        case ElementKind::EditDec: return new CEditDec(parent, this, n, style);
        case ElementKind::EditDate: return new CEditDate(parent, this, n, style);
        case ElementKind::EditTime: return new CEditTime(parent, this, n, style);
        case ElementKind::EditBet: return new CEditBet(parent, this, n, style);
        case ElementKind::EditFrei: return new CEditFrei(parent, this, n, style);
        case ElementKind::PushButton: return new CPushButton(parent, this, n, style);
        case ElementKind::PictureButton: return new CPictureButton(parent, this, n, style);
        case ElementKind::PictureBox: return new CPictureBox(parent, this, n, style);
        case ElementKind::CheckButton: return new CCheckButton(parent, this, n, style);
        case ElementKind::RadioButton: return new CRadioButton(parent, this, n, style);
        case ElementKind::ComboText: return new CComboText(parent, this, n, style);
        case ElementKind::ListFeld: return new CListFeld(parent, this, n, style, e.listColumns);
        case ElementKind::FileList: return new CFileList(parent, this, n, style, e.listColumns);
        case ElementKind::TreeList: return new CTreeList(parent, this, n, style);
        case ElementKind::DirList: return new CDirList(parent, this, n, style);
        case ElementKind::StaticText:
            e.enabled = false;  // out of the tab order
            return new CStaticText(parent, this, n, style);
        case ElementKind::ColorText:
            e.enabled = false;
            return new CColorText(parent, this, n, style);
        case ElementKind::PictureView: return new CPictureView(parent, this, n, style);
        case ElementKind::Tabelle:
        case ElementKind::PictureTable:
        case ElementKind::FreiView:
            // Without a registered window class the element is a plain view of its background.
            return new CFreiView(parent, this, n, style);
    }
    return new CFreiView(parent, this, n, style);
}

void MaskRuntime::CreateElementWindows()
{
    const int count = static_cast<int>(mask.elements.size());
    windows_.assign(static_cast<size_t>(count), nullptr);
    rawWindows_.assign(static_cast<size_t>(count), nullptr);
    for (int n = 0; n < count; ++n) {
        QWidget* window = CreateElementWindow(mask.elements[static_cast<size_t>(n)]);
        window->setObjectName(QString("element%1").arg(n));
        window->setProperty("controlId", kFirstElementId + n);
        window->setGeometry(0, 0, 0, 0);
        window->show();
        rawWindows_[static_cast<size_t>(n)] = window;
        windows_[static_cast<size_t>(n)] = ElementOf(window);
    }
    for (size_t j = 0; j < mask.statics.size(); ++j) {
        auto* box = new CGroupBox(frame_->Client(), mask.statics[j], mask.color);
        box->setObjectName(QString("static%1").arg(j));
        box->setProperty("controlId", kFirstElementId + count + static_cast<int>(j));
        box->setGeometry(0, 0, 0, 0);
        box->show();
        box->lower();  // under the elements it surrounds
        statics_.push_back(box);
    }
}

int MaskRuntime::Build()
{
    if (frame_ || closed)
        return -1;
    CreateFrame();
    MaskManager& manager = MaskManager::Instance();
    if (CMainFrame* main = manager.MainWindow())
        main->RefreshMenu();
    if (CheckGrid(mask, 0, &manager.LastError()) != 0)
        return -1;
    CreateElementWindows();
    CheckGrid(mask, 1, &manager.LastError());
    SetDefault(mask.defaultElement);
    return 0;
}

void MaskRuntime::Arrange()
{
    CMainFrame* main = MaskManager::Instance().MainWindow();
    if (!frame_ || !main || closed)
        return;
    const QRect area = main->AvailableArea();
    ArrangeMask(mask,
                {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()},
                *this);
}

void MaskRuntime::Show()
{
    Arrange();
    FocusFocusElement();
}

void MaskRuntime::FocusFocusElement()
{
    CElement* window = Window(mask.focusElement);
    if (window && window->Widget()->isEnabled())
        window->FocusElement();
}

void MaskRuntime::Close()
{
    if (closed)
        return;
    closed = true;
    callback = nullptr;
    for (CElement* window : windows_) {
        if (window)
            window->DetachHost();
    }
    if (frame_) {
        frame_->DetachRuntime();
        frame_->hide();
        frame_->deleteLater();
        frame_ = nullptr;
    }
    windows_.clear();
    rawWindows_.clear();
    statics_.clear();
    deleteLater();
}

void MaskRuntime::SetFrameEnabled(bool enabled)
{
    if (frame_)
        frame_->setEnabled(enabled);
}

void MaskRuntime::ActivateFrame()
{
    CMainFrame* main = MaskManager::Instance().MainWindow();
    if (frame_ && main)
        main->DocumentArea()->setActiveSubWindow(frame_);
}

void MaskRuntime::SendEvent(int element, int code)
{
    if (closed || !callback)
        return;
    if (code != KeyEscape) {
        for (size_t n = 0; n < mask.elements.size() && n < windows_.size(); ++n) {
            if (mask.elements[n].kind == ElementKind::Tabelle && windows_[n])
                windows_[n]->EndCellEdit();
        }
    }
    // A copy, so that a callback closing this mask does not destroy the function it runs in.
    MaskCallback call = callback;
    call(slot, element, code);
}

void MaskRuntime::SetDefault(int element)
{
    if (ValidElement(mask, mask.defaultElement)) {
        if (auto* old = dynamic_cast<CPushButton*>(Window(mask.defaultElement)))
            old->SetDefaultLook(false);
    }
    mask.defaultElement = -1;
    if (!ValidElement(mask, element))
        return;
    const MaskElement& e = mask.elements[static_cast<size_t>(element)];
    if (e.kind != ElementKind::PushButton || !e.enabled)
        return;
    mask.defaultElement = element;
    if (auto* button = dynamic_cast<CPushButton*>(Window(element)))
        button->SetDefaultLook(true);
}

void MaskRuntime::NavigateKey(int element, int key)
{
    if (closed || !ValidElement(mask, element))
        return;
    const MaskElement& e = mask.elements[static_cast<size_t>(element)];
    const bool isButton = IsButtonKind(e.kind);
    if (key == KeySpace && e.kind == ElementKind::CheckButton) {
        if (auto* check = dynamic_cast<CCheckButton*>(Window(element)))
            check->Toggle();
        return;
    }
    int target = -1;
    switch (key) {
        case KeyLeft:
        case KeyRight:
        case KeyUp:
        case KeyDown:
        case KeyPageUp:
        case KeyPageDown: target = NavigationTarget(mask, element, key); break;
        default: break;
    }
    // A default button the application has disabled since counts as none: Enter never presses
    // a disabled button.
    const bool defaultUsable = ValidElement(mask, mask.defaultElement) &&
                               mask.elements[static_cast<size_t>(mask.defaultElement)].enabled;
    if (key == KeyEnter && !isButton && (!defaultUsable || !mask.enterActsOnDefault))
        key = KeyTab;
    if (key == KeyTab || key == KeyBackTab) {
        target = NavigationTarget(mask, element, key);
        if (target < 0)
            return;  // Tab never reaches the application
    }
    if (key == KeyEnter && !isButton) {
        PressDefaultButton();
        return;
    }
    if (target < 0) {
        SendEvent(element, key);
        return;
    }
    MaskManager::Instance().SetNavigationFlag(true);
    if (CElement* window = Window(target))
        window->FocusElement();
}

// Enter in a field presses the default button: the focus goes to the button, whose focus-in
// presses it.
void MaskRuntime::PressDefaultButton()
{
    const int defaultElement = mask.defaultElement;
    auto* button = dynamic_cast<CPushButton*>(Window(defaultElement));
    if (!button)
        return;
    if (!mask.elements[static_cast<size_t>(defaultElement)].cancelButton)
        MaskManager::Instance().SetNavigationFlag(true);
    button->SetPressedByEnter(true);
    button->FocusElement();
    // A button that could not take the focus (its window inactive) presses itself here.
    if (!closed && button->PressedByEnter() && !button->hasFocus()) {
        button->SetPressedByEnter(false);
        button->Press();
    }
}

void MaskRuntime::ElementPressed(int element)
{
    if (closed || !ValidElement(mask, element))
        return;
    SendEvent(element,
              mask.elements[static_cast<size_t>(element)].cancelButton ? KeyEscape : KeyEnter);
}

void MaskRuntime::ElementFocusIn(int element)
{
    if (closed || !ValidElement(mask, element))
        return;
    MaskManager& manager = MaskManager::Instance();
    mask.focusElement = element;
    lastFocusedElement = element;
    if (CElement* window = Window(element))
        manager.SetLastFocusedWindow(window->Widget());
    manager.SetNavigationFlag(false);
    manager.UpdateFunctionKeys(&mask, element);
    const MaskElement& e = mask.elements[static_cast<size_t>(element)];
    manager.SetStatusText(e.toolTip ? std::string() : e.helpText);
    if (e.kind == ElementKind::PushButton && !e.noDefaultElement)
        SetDefault(element);
}

void MaskRuntime::CellFocusIn(int element, int column)
{
    ElementFocusIn(element);
    if (!closed)
        MaskManager::Instance().UpdateCellFunctionKeys(&mask, element, column);
}

void MaskRuntime::ElementFocusOut(int)
{
    if (closed)
        return;
    MaskManager& manager = MaskManager::Instance();
    manager.ClearFunctionKeys();
    manager.SetStatusText({});
}

bool MaskRuntime::NavigationFlag() const
{
    return MaskManager::Instance().NavigationFlag();
}

void MaskRuntime::SetNavigationFlag(bool on)
{
    MaskManager::Instance().SetNavigationFlag(on);
}

void MaskRuntime::ShowHelp(int)
{
    MaskManager::Instance().ShowHelp(mask.helpContext);
}

void MaskRuntime::ShowContextMenu(int, QWidget* below)
{
    MaskManager::Instance().ShowContextMenu(below);
}

void MaskRuntime::ShowRangeMessage(QWidget* field, const std::string& text)
{
    MaskManager::Instance().ShowRangeMessage(field, text);
}

bool MaskRuntime::IsDefaultElement(int element) const
{
    return element >= 0 && mask.defaultElement == element;
}

void MaskRuntime::FunctionKeysChanged(int element)
{
    if (!closed)
        MaskManager::Instance().UpdateFunctionKeys(&mask, element);
}

void MaskRuntime::CellFunctionKeysChanged(int element, int column)
{
    if (!closed)
        MaskManager::Instance().UpdateCellFunctionKeys(&mask, element, column);
}

void MaskRuntime::SetRadioChecked(int element, bool on)
{
    auto [first, last] = RadioRun(mask, element);
    if (first < 0)
        return;
    auto radio = [this](int n) { return dynamic_cast<CRadioButton*>(Window(n)); };
    if (on) {
        for (int n = first; n <= last; ++n) {
            if (CRadioButton* button = radio(n))
                button->SetOwnCheck(n == element);
        }
        return;
    }
    if (CRadioButton* button = radio(element))
        button->SetOwnCheck(false);
    for (int n = first; n <= last; ++n) {
        CRadioButton* button = radio(n);
        if (button && button->ElementEnabled()) {
            button->SetOwnCheck(true);
            break;
        }
    }
}

void MaskRuntime::ElementEnabledChanged(int element, bool enabled)
{
    if (!closed && ValidElement(mask, element))
        mask.elements[static_cast<size_t>(element)].enabled = enabled;
}

uint32_t MaskRuntime::BackgroundColor() const
{
    return mask.color;
}

void MaskRuntime::MoveFrame(const MaskRect& rect, bool repaint)
{
    if (!frame_)
        return;
    frame_->setGeometry(ToQRect(rect));
    if (repaint)
        frame_->update();
}

MaskRect MaskRuntime::ClientRect() const
{
    if (!frame_)
        return {};
    const int border = frame_->BorderWidth();
    const int top = frame_->TopOverhead();
    return {0, 0, frame_->width() - 2 * border, frame_->height() - border - top};
}

void MaskRuntime::MoveElementWindow(int element, const MaskRect& rect)
{
    if (element >= 0 && element < static_cast<int>(rawWindows_.size()) &&
        rawWindows_[static_cast<size_t>(element)]) {
        QWidget* window = rawWindows_[static_cast<size_t>(element)];
        window->setGeometry(ToQRect(rect));
        if (CElement* placed = ElementOf(window))
            placed->FitCaptionToWidth();
    }
}

void MaskRuntime::MoveStaticWindow(int staticElement, const MaskRect& rect)
{
    if (CGroupBox* box = StaticWindow(staticElement))
        box->setGeometry(ToQRect(rect));
}

}  // namespace kivrano
