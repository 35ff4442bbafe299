// The station's start-up order.
#include "app/composition/start_up.h"

#include "app/composition/station_parts.h"
#include "app/core/face_switch.h"
#include "app/editor/photo_editor.h"
#include "app/station/station.h"
#include "app/station/usb_start.h"
#include "image/qt/wait_cursor.h"
#include "mask/table/table_windows.h"
#include "mask/ui/main_window.h"
#include "mask/ui/mask_manager.h"
#include "system/program_folders.h"
#include "update/update.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

namespace kivrano {

namespace {

constexpr int kTitleStringId = 128;
constexpr int kUpdateCheckDelayMs = 700;

void RunUpdateCheck()
{
    WaitCursor wait;
    MaskManager::Instance().RunUpdateHook();
}

}  // namespace

std::string FixedFormatName(int argc, char** argv)
{
    std::string name;
    for (int i = 1; i < argc; ++i) {
        if (!name.empty())
            name += ' ';
        name += argv[i];
    }
    return name;
}

void InitStation(const std::string& fixed_format_name, const std::string& program_folder,
                 bool daily_update_check)
{
    MaskManager& manager = MaskManager::Instance();
    manager.InitMaskFramework(
        kTitleStringId,
        [fixed_format_name] {
            if (!Station::Instance().Start(fixed_format_name)) {
                QCoreApplication::exit(1);
                return;
            }
            QTimer::singleShot(kUpdateCheckDelayMs, [] { RunUpdateCheck(); });
        },
        [daily_update_check] {
            if (daily_update_check)
                DailyUpdateCheck(Station::Instance().State().settings.automatic_update);
        });
    if (!program_folder.empty())
        SetBaseFolder(program_folder);
    WindowOptions& options = manager.Options();
    options.functionKeyBar = false;
    options.logoBar = fixed_format_name.empty();
    options.fixedFormat = !fixed_format_name.empty();
    options.logoBitmaps = {30004, 30005, 30006};
    options.background = MakeMaskColor(191, 227, 223);
    RegisterTableWindows();
    InstallStationFeatures();
    InstallDriveRootResolver();
}

void ShowStationWindow(CMainFrame& window)
{
    // Maximising is a request to the window manager; without one the window would keep the
    // small size of its contents in the corner of the screen.
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen)
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
}

namespace {

// "Hintergrund ersetzen" (F8, also through the editor's mask) and the colour it replaces with;
// both act on the photo open in the editor.
void AddBackgroundEntries(QMenu& edit)
{
    QAction* replace = edit.addAction(QString::fromUtf8("&Hintergrund ersetzen\tF8"));
    replace->setCheckable(true);
    QObject::connect(replace, &QAction::triggered, [replace] {
        TheEditor().ToggleBackground();
        replace->setChecked(TheEditor().BackgroundReplaced());
    });
    QMenu* colours = edit.addMenu(QString::fromUtf8("Hintergrund&farbe"));
    auto* group = new QActionGroup(colours);
    const std::pair<const char*, BackgroundColour> choices[] = {
        {"&weiß", BackgroundColour::kWhite}, {"&hellgrau", BackgroundColour::kGrey}};
    for (const auto& [text, colour] : choices) {
        QAction* choice = colours->addAction(QString::fromUtf8(text));
        choice->setCheckable(true);
        group->addAction(choice);
        QObject::connect(choice, &QAction::triggered,
                         [colour] { TheEditor().SetBackgroundColour(colour); });
    }
    QObject::connect(&edit, &QMenu::aboutToShow, [replace, colours, group] {
        PhotoEditor& editor = TheEditor();
        replace->setEnabled(editor.IsOpen());
        replace->setChecked(editor.IsOpen() && editor.BackgroundReplaced());
        colours->setEnabled(editor.IsOpen());
        const auto chosen = static_cast<int>(editor.BackgroundColourChosen());
        group->actions()[chosen]->setChecked(true);
    });
}

}  // namespace

void AddStationMenu(CMainFrame& window)
{
    QAction* view_entry = nullptr;
    for (QAction* action : window.menuBar()->actions())
        if (action->menu() && action->text() == QString::fromUtf8("&Ansicht"))
            view_entry = action;
    if (!view_entry)
        return;
    QMenu* view = view_entry->menu();

    // The editor's entries; F7 reaches the same through the editor's mask.
    auto* edit = new QMenu(QString::fromUtf8("&Bearbeiten"), &window);
    window.menuBar()->insertMenu(view_entry, edit);
    QAction* default_crop = edit->addAction(QString::fromUtf8("Ausschnitt &automatisch\tF7"));
    QObject::connect(default_crop, &QAction::triggered, [] { TheEditor().PlaceDefaultCrop(); });
    QObject::connect(edit, &QMenu::aboutToShow,
                     [default_crop] { default_crop->setEnabled(TheEditor().IsOpen()); });
    AddBackgroundEntries(*edit);

    view->addSeparator();
    QAction* face = view->addAction(QString::fromUtf8("&Gesichtserkennung"));
    face->setCheckable(true);
    face->setChecked(ReadFaceSwitch());
    QObject::connect(face, &QAction::toggled, [](bool on) {
        Station& station = Station::Instance();
        station.State().face_finding = on;
        WriteFaceSwitch(on);
        if (station.PageMask())
            station.ResetDefaultCrops();
    });
}

}  // namespace kivrano
