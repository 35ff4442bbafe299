// The MaskManager and the operations on open masks (see mask_manager.h).
#include "mask/ui/mask_manager.h"

#include "mask/dialogs/application_title.h"
#include "mask/elements/colors.h"
#include "mask/elements/key_codes.h"
#include "mask/ui/function_key_bar.h"
#include "mask/ui/main_window.h"
#include "mask/ui/mask_frame.h"
#include "mask/ui/navigation.h"
#include "resources/resources.h"
#include "system/program_folders.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

#include <filesystem>

namespace kivrano {

namespace {

// The Qt key a function-key button sends for the framework's key code.
Qt::Key QtKeyFor(int code)
{
    if (code >= KeyF1 && code <= KeyF12)
        return static_cast<Qt::Key>(Qt::Key_F1 + (code - KeyF1));
    switch (code) {
        case KeyEscape: return Qt::Key_Escape;
        case KeyEnter: return Qt::Key_Return;
        case KeyTab: return Qt::Key_Tab;
        case KeyBackTab: return Qt::Key_Backtab;
        default: return Qt::Key_unknown;
    }
}

// The user documentation: docs/manual.html beside the program, in the folder above it (a build
// tree) or below the working directory.
QString ManualPath()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {appDir + "/docs/manual.html", appDir + "/../docs/manual.html",
          appDir + "/../../docs/manual.html", QDir::currentPath() + "/docs/manual.html"}) {
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).absoluteFilePath();
    }
    return {};
}

}  // namespace

MaskManager& MaskManager::Instance()
{
    static MaskManager manager;
    return manager;
}

MaskManager::MaskManager()
{
    helpOpener_ = [](int contextId) {
        const QString path = ManualPath();
        if (path.isEmpty())
            return;
        QUrl url = QUrl::fromLocalFile(path);
        if (contextId != 0)
            url.setFragment(QString("help-%1").arg(contextId));
        QDesktopServices::openUrl(url);
    };
    rangeMessage_ = [](QWidget* owner, const std::string& text) {
        QMessageBox box(QMessageBox::Warning, ApplicationTitle(), QString::fromStdString(text),
                        QMessageBox::Ok, owner);
        box.exec();
    };
}

void MaskManager::InitMaskFramework(int resourceId, std::function<void()> startupHook,
                                    std::function<void()> updateHook)
{
    startupHook_ = std::move(startupHook);
    updateHook_ = std::move(updateHook);
    const char* defaults[4] = {"N", "J", "Nein", "Ja"};
    for (int i = 0; i < 4; ++i) {
        const int id = 11300 + i;
        noYes_[static_cast<size_t>(i)] =
            HasResourceString(id) ? std::string(ResourceString(id)) : defaults[i];
    }
    if (qApp)
        FillMaskPaletteFromDesktop();
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (!error)
        SetBaseFolder(current.string());
}

void MaskManager::RunStartupHook()
{
    if (startupHook_)
        startupHook_();
}

void MaskManager::RunUpdateHook()
{
    if (updateHook_)
        updateHook_();
}

void MaskManager::SetMainWindow(CMainFrame* window)
{
    mainWindow_ = window;
}

CMainFrame* MaskManager::MainWindow() const
{
    return mainWindow_;
}

void MaskManager::DisableBelowForOpen(bool modal)
{
    if (top_ < 0)
        return;
    if (modal) {
        for (int slot = 0; slot <= top_; ++slot)
            stack_[static_cast<size_t>(slot)]->SetFrameEnabled(false);
        return;
    }
    for (int slot = top_; slot >= 0; --slot) {
        if (stack_[static_cast<size_t>(slot)]->modal) {
            stack_[static_cast<size_t>(slot)]->SetFrameEnabled(false);
            break;
        }
    }
}

CMask* MaskManager::OpenMask(MaskCallback callback, bool modal)
{
    if (top_ > kMaxOpenMasks - 2)
        return nullptr;
    DisableBelowForOpen(modal);
    auto* runtime = new MaskRuntime(std::move(callback), modal);
    ++top_;
    runtime->slot = top_;
    stack_[static_cast<size_t>(top_)] = runtime;
    return &runtime->mask;
}

void MaskManager::EnableBelowForClose()
{
    if (top_ < 1)
        return;
    MaskRuntime* below = stack_[static_cast<size_t>(top_ - 1)];
    if (!below->modal) {
        for (int slot = top_ - 2; slot >= 0; --slot) {
            MaskRuntime* runtime = stack_[static_cast<size_t>(slot)];
            if (runtime->modal)
                break;  // the first modal one stays disabled
            runtime->SetFrameEnabled(true);
        }
    }
    below->SetFrameEnabled(true);
    below->ActivateFrame();
}

void MaskManager::CloseTopMask()
{
    if (top_ < 0)
        return;
    MaskRuntime* runtime = stack_[static_cast<size_t>(top_)];
    if (lastFocused_ && runtime->Frame() && runtime->Frame()->isAncestorOf(lastFocused_))
        lastFocused_ = nullptr;
    // The closing mask lets go of its windows first, so the focus moving to the mask below
    // cannot make one of its fields check its value or send anything.
    runtime->Close();
    EnableBelowForClose();
    stack_[static_cast<size_t>(top_)] = nullptr;
    --top_;
    ClearFunctionKeys();
    SetStatusText({});
    if (mainWindow_)
        mainWindow_->RefreshMenu();
    if (top_ >= 0)
        stack_[static_cast<size_t>(top_)]->FocusFocusElement();
}

void MaskManager::CloseAllMasks()
{
    while (top_ >= 0)
        CloseTopMask();
}

CMask* MaskManager::MaskAt(int slot) const
{
    MaskRuntime* runtime = RuntimeAt(slot);
    return runtime ? &runtime->mask : nullptr;
}

MaskRuntime* MaskManager::RuntimeAt(int slot) const
{
    if (slot < 0 || slot > top_)
        return nullptr;
    return stack_[static_cast<size_t>(slot)];
}

int MaskManager::SlotOf(const CMask* mask) const
{
    for (int slot = 0; slot <= top_; ++slot) {
        if (&stack_[static_cast<size_t>(slot)]->mask == mask)
            return slot;
    }
    return -1;
}

MaskRuntime* MaskManager::RuntimeOf(const CMask* mask) const
{
    return RuntimeAt(SlotOf(mask));
}

void MaskManager::ArrangeAll()
{
    for (int slot = 0; slot <= top_; ++slot)
        stack_[static_cast<size_t>(slot)]->Arrange();
}

void MaskManager::UpdateFunctionKeys(CMask* mask, int element)
{
    if (!options_.functionKeyBar)
        return;
    MaskRuntime* runtime = RuntimeOf(mask);
    if (!runtime)
        return;
    std::array<std::string, kFunctionKeySlots> kindTexts{};
    bool dropped = false;
    if (CElement* window = runtime->Window(element)) {
        window->AddFunctionKeyTexts(kindTexts);
        dropped = !kindTexts[13].empty() && kindTexts[13] != "-";
    }
    SetFunctionKeys(ElementFunctionKeyTexts(*mask, element, kindTexts, dropped,
                                            options_.suppressWindowMenuLabel));
}

void MaskManager::UpdateCellFunctionKeys(CMask* mask, int element, int column)
{
    if (!RuntimeOf(mask) || element < 0 || element >= static_cast<int>(mask->elements.size()))
        return;
    const auto& columns = mask->elements[static_cast<size_t>(element)].columns;
    if (column < 0 || column >= static_cast<int>(columns.size()))
        return;
    SetStatusText(columns[static_cast<size_t>(column)].helpText);
    if (options_.functionKeyBar)
        SetFunctionKeys(
            CellFunctionKeyTexts(*mask, element, column, options_.suppressWindowMenuLabel));
}

void MaskManager::SetFunctionKeys(const std::array<std::string, kFunctionKeySlots>& texts)
{
    keys_ = texts;
    if (mainWindow_ && mainWindow_->FunctionKeyBar())
        mainWindow_->FunctionKeyBar()->SetTexts(texts);
}

void MaskManager::ClearFunctionKeys()
{
    SetFunctionKeys({});
}

void MaskManager::SetStatusText(const std::string& text)
{
    if (mainWindow_)
        mainWindow_->SetStatusText(QString::fromStdString(text));
}

void MaskManager::SetCheckPanes(const std::vector<std::string>& texts)
{
    if (!mainWindow_)
        return;
    QStringList shown;
    for (const std::string& text : texts) {
        if (!text.empty())
            shown.append(QString::fromStdString(text));
    }
    mainWindow_->SetCheckPanes(shown);
}

void MaskManager::FunctionKeyClicked(int slot)
{
    const int code = FunctionKeyCode(slot);
    if (code == 0)
        return;
    if (MaskRuntime* top = RuntimeAt(top_))
        top->ActivateFrame();
    QWidget* target = lastFocused_;
    if (!target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    const Qt::Key key = QtKeyFor(code);
    const Qt::KeyboardModifiers modifiers = code == KeyBackTab ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, code == KeyEnter ? "\r" : QString());
    QCoreApplication::sendEvent(target, &press);
}

void MaskManager::ShowHelp(int contextId)
{
    if (helpOpener_)
        helpOpener_(contextId);
}

void MaskManager::ShowRangeMessage(QWidget* owner, const std::string& text)
{
    if (rangeMessage_)
        rangeMessage_(owner, text);
}

void MaskManager::ShowContextMenu(QWidget* below)
{
    if (!below)
        return;
    // The framework's context menu; its entries carry no actions in this program.
    auto* menu = new QMenu(below);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName("FrameworkContextMenu");
    menu->addAction(QString::fromUtf8("&Hilfe\tF1"));
    menu->addAction(QString::fromUtf8("&Einstellungen"));
    menu->popup(below->mapToGlobal(QPoint(0, below->height())));
}

void MaskManager::RegisterElementFactory(ElementKind kind, ElementFactory factory)
{
    for (auto& entry : factories_) {
        if (entry.first == kind) {
            entry.second = std::move(factory);
            return;
        }
    }
    factories_.emplace_back(kind, std::move(factory));
}

const MaskManager::ElementFactory* MaskManager::FactoryFor(ElementKind kind) const
{
    for (const auto& entry : factories_) {
        if (entry.first == kind && entry.second)
            return &entry.second;
    }
    return nullptr;
}

// ---- operations on a mask ----

int BuildMask(CMask* mask)
{
    MaskRuntime* runtime = MaskManager::Instance().RuntimeOf(mask);
    return runtime ? runtime->Build() : -1;
}

void ShowMask(CMask* mask)
{
    if (MaskRuntime* runtime = MaskManager::Instance().RuntimeOf(mask))
        runtime->Show();
}

void SendMaskEvent(CMask* mask, int element, int code)
{
    if (MaskRuntime* runtime = MaskManager::Instance().RuntimeOf(mask))
        runtime->SendEvent(element, code);
}

void NavigateKey(CMask* mask, int element, int key)
{
    if (MaskRuntime* runtime = MaskManager::Instance().RuntimeOf(mask))
        runtime->NavigateKey(element, key);
}

void SetDefaultElement(CMask* mask, int element)
{
    if (MaskRuntime* runtime = MaskManager::Instance().RuntimeOf(mask))
        runtime->SetDefault(element);
}

CElement* ElementWindow(CMask* mask, int element)
{
    MaskRuntime* runtime = MaskManager::Instance().RuntimeOf(mask);
    return runtime ? runtime->Window(element) : nullptr;
}

QWidget* MaskFrameWindow(CMask* mask)
{
    MaskRuntime* runtime = MaskManager::Instance().RuntimeOf(mask);
    return runtime ? runtime->Frame() : nullptr;
}

void CloseMaskAndAbove(CMask* mask)
{
    MaskManager& manager = MaskManager::Instance();
    const int slot = mask ? manager.SlotOf(mask) : -1;
    if (slot < 0)
        return;
    while (manager.TopSlot() >= slot)
        manager.CloseTopMask();
}

}  // namespace kivrano
