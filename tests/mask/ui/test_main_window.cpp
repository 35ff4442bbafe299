// The main window: bars after the window options, the clock, the menu, the start-up hook and
// the help.
#include "mask/ui/function_key_bar.h"
#include "mask/ui/logo_bar.h"
#include "tests/mask/mask_fixture.h"

#include <QAction>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace kivrano::test {
namespace {

using MainWindow = MaskFixture;

// Matches the menu title and the entry text exactly, including the '&' mnemonics, and looks only
// one menu level deep. Returns nullptr when either the menu or the entry is missing.
QAction* MenuAction(QMainWindow* window, const QString& menuTitle, const QString& entry)
{
    for (QAction* menu : window->menuBar()->actions()) {
        if (menu->text() != menuTitle || !menu->menu())
            continue;
        for (QAction* action : menu->menu()->actions()) {
            if (action->text() == entry)
                return action;
        }
    }
    return nullptr;
}

TEST_F(MainWindow, AvailableAreaLeavesRoomForTheBarsThatAreShown)
{
    // Function-key bar and logo bar shown (the fixture's options).
    const QRect client = window->centralWidget()->rect();
    const QRect area = window->DocumentArea()->geometry();
    // The 50-pixel logo bar sits at the top and the 50-pixel function-key bar sits below the area.
    // Both sizes lose 4 pixels against the client rect. For example, a client height of 600 gives
    // an area height of 600 - 4 - 50 - 50 = 496.
    EXPECT_EQ(area.top(), 50);
    EXPECT_EQ(area.left(), 0);
    EXPECT_EQ(area.width(), client.width() - 4);
    EXPECT_EQ(area.height(), client.height() - 4 - 50 - 50);
    EXPECT_EQ(window->FunctionKeyBar()->geometry().top(), area.bottom() + 1);
    EXPECT_EQ(window->FunctionKeyBar()->height(), 50);
    EXPECT_EQ(window->LogoBar()->geometry(), QRect(0, 0, client.width() - 4, 50));
    // The program's own options: function-key bar hidden, the masks get its strip.
    MaskManager::Instance().Options().functionKeyBar = false;
    window->LayoutBars();
    EXPECT_FALSE(window->FunctionKeyBar()->isVisible());
    // With the function-key bar hidden, the area grows by that bar's 50 pixels.
    EXPECT_EQ(window->DocumentArea()->height(), client.height() - 4 - 50);
}

TEST_F(MainWindow, MenuHasTheProgramsEntries)
{
    QAction* logo = MenuAction(window, "&Ansicht", "Logo&balken");
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->isChecked());
    // Triggering clears the logo option, hides the bar, unchecks the entry and moves the area up
    // to top 0.
    logo->trigger();
    Settle();
    EXPECT_FALSE(MaskManager::Instance().Options().logoBar);
    EXPECT_FALSE(window->LogoBar()->isVisible());
    EXPECT_FALSE(logo->isChecked());
    EXPECT_EQ(window->DocumentArea()->geometry().top(), 0);
    QAction* status = MenuAction(window, "&Ansicht", "Status&leiste");
    ASSERT_NE(status, nullptr);
    status->trigger();
    EXPECT_FALSE(window->statusBar()->isVisible());
    EXPECT_NE(MenuAction(window, "&Datei", "&Beenden"), nullptr);
    QAction* help = MenuAction(window, "&Hilfe", "&Hilfethemen");
    ASSERT_NE(help, nullptr);
    help->trigger();
    // The help topics entry asks for help context 0.
    EXPECT_EQ(helpContexts, (std::vector<int>{0}));
}

TEST_F(MainWindow, ClockGoesToTheStatusPaneAndTheLogoBar)
{
    // The status pane and the logo bar's clock get the same text. With two spaces, a 10-character
    // date, two spaces, an 8-character time and two spaces, the length is 24. The first '.' falls
    // at index 4 and the first ':' at index 16.
    window->TickClock();
    const QString pane = window->PaneText(11101);
    EXPECT_EQ(pane, window->LogoBar()->ClockText());
    // "  dd.mm.yyyy  hh:mm:ss  "
    EXPECT_EQ(pane.size(), 24) << pane.toStdString();
    EXPECT_TRUE(pane.startsWith("  ") && pane.endsWith("  "));
    EXPECT_EQ(pane.mid(4, 1), ".");
    EXPECT_EQ(pane.mid(16, 1), ":");
}

TEST_F(MainWindow, StartupHookRunsOnceAfterTheFirstPaint)
{
    // The hook is given before the new window is created. It has not run after show and the first
    // repaint, and it has run exactly once after two waits and a second repaint.
    delete window;
    int runs = 0;
    MaskManager::Instance().InitMaskFramework(128, [&] { ++runs; });
    window = new CMainFrame;
    window->resize(600, 400);
    window->show();
    window->repaint();
    EXPECT_EQ(runs, 0);
    QTest::qWait(450);
    window->repaint();
    QTest::qWait(400);
    EXPECT_EQ(runs, 1);
    // Resetting without a hook keeps the counter lambda out of later tests.
    MaskManager::Instance().InitMaskFramework(128, {});
}

// The update hook runs when the application asks for it, each time, and not on its own.
TEST_F(MainWindow, UpdateHookRunsWhenAskedFor)
{
    MaskManager& manager = MaskManager::Instance();
    int updates = 0;
    // The third argument is the update hook. It runs only when RunUpdateHook is called, once per
    // call. Initialising again without a hook turns RunUpdateHook into a no-op.
    manager.InitMaskFramework(128, {}, [&] { ++updates; });
    QTest::qWait(50);
    EXPECT_EQ(updates, 0);
    manager.RunUpdateHook();
    manager.RunUpdateHook();
    EXPECT_EQ(updates, 2);
    manager.InitMaskFramework(128, {});
    manager.RunUpdateHook();  // without a hook: nothing to run
    EXPECT_EQ(updates, 2);
}

TEST_F(MainWindow, NoYesWordsComeFromTheStringTable)
{
    const auto& words = MaskManager::Instance().NoYesWords();
    EXPECT_EQ(words, (std::array<std::string, 4>{"N", "J", "Nein", "Ja"}));
}

TEST_F(MainWindow, FunctionKeyBarButtonsAreNamedAndPlaced)
{
    CFunctionKeyBar* bar = window->FunctionKeyBar();
    EXPECT_EQ(bar->Button(0)->text(), "ESC");
    EXPECT_EQ(bar->Button(15)->text(), "SHIFTTAB");
    // Button 14 sits at the top left and button 13 at the bottom right of the 50-pixel bar, so
    // placement does not follow index order.
    EXPECT_EQ(bar->Button(14)->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(bar->Button(13)->geometry().bottom(), 49);
    EXPECT_EQ(bar->Button(13)->geometry().right(), bar->width() - 1);
    // A click without any focused element does nothing.
    QTest::mouseClick(bar->Button(5), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace kivrano::test
