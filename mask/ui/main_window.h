// The main window of the program: the menu, the logo bar, the document area in which every open
// mask has its frame, the function-key bar and the status bar with its two panes. It lays out the
// open masks again whenever its size changes, and runs the clock and the start-up timer.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QRect>
#include <QStringList>

class QAction;
class QLabel;
class QMdiArea;

namespace kivrano {

class CLogoBar;
class CFunctionKeyBar;

constexpr int kClockTimerId = 11102;
constexpr int kStartupTimerId = 11103;
constexpr int kMenuToggleLogoBar = 8004;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    QMdiArea* DocumentArea() const { return documentArea_; }
    CLogoBar* LogoBar() const { return logoBar_; }
    CFunctionKeyBar* FunctionKeyBar() const { return functionKeyBar_; }

    // The area the masks are laid out in, in the document area's coordinates.
    QRect AvailableArea() const;
    // Places the bars and the document area after the window options and arranges every open
    // mask from the bottom of the stack to the top.
    void LayoutBars();

    // The message pane (help texts) and the two panes 11100 and 11101 (the clock).
    void SetStatusText(const QString& text);
    QString StatusText() const;
    void SetPaneText(int paneId, const QString& text);
    QString PaneText(int paneId) const;
    // Panes of their own left of the panes 11100 and 11101, one per text (the editor's passport
    // checks); an empty list removes them.
    void SetCheckPanes(const QStringList& texts);
    QStringList CheckPaneTexts() const;

    // Flips the logo bar option and updates the bar, the layout and the menu's check mark.
    void ToggleLogoBar();
    void ToggleStatusBar();
    // Formats the clock and writes it where it is shown when it changed.
    void TickClock();
    void RefreshMenu();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void RunStartupHook();

    QWidget* client_ = nullptr;
    QMdiArea* documentArea_ = nullptr;
    CLogoBar* logoBar_ = nullptr;
    CFunctionKeyBar* functionKeyBar_ = nullptr;
    QLabel* messagePane_ = nullptr;
    QLabel* pane11100_ = nullptr;
    QLabel* pane11101_ = nullptr;
    QList<QLabel*> checkPanes_;
    QAction* logoBarAction_ = nullptr;
    QAction* statusBarAction_ = nullptr;
    QString lastClock_;
    bool startupScheduled_ = false;
    bool inLayout_ = false;
};

// The text the clock shows: "  dd.mm.yyyy  hh:mm:ss  ".
QString ClockText();

}  // namespace kivrano
