// The main window (see main_window.h).
#include "mask/ui/main_window.h"

#include "image/qt/wait_cursor.h"
#include "mask/dialogs/application_title.h"
#include "mask/elements/colors.h"
#include "mask/elements/pictures.h"
#include "mask/ui/function_key_bar.h"
#include "mask/ui/logo_bar.h"
#include "mask/ui/mask_manager.h"
#include "resources/resources.h"
#include "system/date_time.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTimer>

namespace kivrano {

namespace {

constexpr int kRightBottomGap = 4;
constexpr int kClockInterval = 200;
constexpr int kStartupDelay = 300;
// The framework's own logo bitmaps, used when the application gives none.
constexpr std::array<int, 3> kFrameworkLogos{11002, 11003, 11004};

QString Resource(int id, const char* fallback)
{
    return HasResourceString(id) ? QString::fromUtf8(ResourceString(id).data(),
                                                     static_cast<int>(ResourceString(id).size()))
                                 : QString::fromUtf8(fallback);
}

// The logo for the current button face: the look for (236, 233, 216), for (212, 208, 200), else
// the normal one.
QImage ChooseLogo(const std::array<int, 3>& ids)
{
    const uint32_t face = ButtonFaceColor();
    int index = 0;
    if (face == MakeMaskColor(236, 233, 216))
        index = 1;
    else if (face == MakeMaskColor(212, 208, 200))
        index = 2;
    const bool own = ids[0] != 0 || ids[1] != 0 || ids[2] != 0;
    const std::array<int, 3> source = own ? ids : kFrameworkLogos;
    QImage logo = ResourceImage(source[static_cast<size_t>(index)]);
    return logo.isNull() ? ResourceImage(source[0]) : logo;
}

}  // namespace

QString ClockText()
{
    return QString::fromStdString("  " + FormatDateTime(Now()) + "  ");
}

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("MainFrame");
    MaskManager& manager = MaskManager::Instance();
    manager.SetMainWindow(this);
    const WindowOptions& options = manager.Options();
    setWindowTitle(ApplicationTitle());
    if (options.fixedFormat)
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    client_ = new QWidget(this);
    client_->setObjectName("MainClient");
    client_->installEventFilter(this);
    setCentralWidget(client_);
    documentArea_ = new QMdiArea(client_);
    documentArea_->setObjectName("DocumentArea");
    documentArea_->setBackground(ToQColor(options.background));
    documentArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    documentArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    documentArea_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    logoBar_ = new CLogoBar(client_);
    logoBar_->SetTitle(Resource(57344, "Kivrano"));
    logoBar_->SetLogo(ChooseLogo(options.logoBitmaps));
    functionKeyBar_ = new CFunctionKeyBar(client_);
    connect(functionKeyBar_, &CFunctionKeyBar::KeyClicked, this,
            [](int slot) { MaskManager::Instance().FunctionKeyClicked(slot); });

    messagePane_ = new QLabel(this);
    pane11100_ = new QLabel(this);
    pane11101_ = new QLabel(this);
    pane11100_->setObjectName("Pane11100");
    pane11101_->setObjectName("Pane11101");
    statusBar()->addWidget(messagePane_, 1);
    statusBar()->addPermanentWidget(pane11100_);
    statusBar()->addPermanentWidget(pane11101_);
    statusBar()->setVisible(options.statusBar);

    BuildMenu();
    // The clock runs from the creation of the logo bar on.
    startTimer(kClockInterval);
    TickClock();
    LayoutBars();
}

CMainFrame::~CMainFrame()
{
    MaskManager& manager = MaskManager::Instance();
    if (manager.MainWindow() == this) {
        manager.CloseAllMasks();
        manager.SetMainWindow(nullptr);
    }
}

void CMainFrame::BuildMenu()
{
    QMenu* file = menuBar()->addMenu(QString::fromUtf8("&Datei"));
    file->addAction(QString::fromUtf8("&Beenden"), this, [] { QCoreApplication::exit(0); });
    QMenu* view = menuBar()->addMenu(QString::fromUtf8("&Ansicht"));
    logoBarAction_ =
        view->addAction(QString::fromUtf8("Logo&balken"), this, [this] { ToggleLogoBar(); });
    logoBarAction_->setCheckable(true);
    logoBarAction_->setData(kMenuToggleLogoBar);
    statusBarAction_ =
        view->addAction(QString::fromUtf8("Status&leiste"), this, [this] { ToggleStatusBar(); });
    statusBarAction_->setCheckable(true);
    QMenu* help = menuBar()->addMenu(QString::fromUtf8("&Hilfe"));
    help->addAction(QString::fromUtf8("&Hilfethemen"), this,
                    [] { MaskManager::Instance().ShowHelp(0); });
    help->addSeparator();
    help->addAction(QString::fromUtf8("&Info über Kivrano ..."), this, [this] {
        QMessageBox::about(this, QString::fromUtf8("Info über Kivrano"),
                           QString::fromUtf8("Kivrano\nVersion 2.4"));
    });
    RefreshMenu();
}

void CMainFrame::RefreshMenu()
{
    const WindowOptions& options = MaskManager::Instance().Options();
    if (logoBarAction_)
        logoBarAction_->setChecked(options.logoBar);
    if (statusBarAction_)
        statusBarAction_->setChecked(options.statusBar);
}

QRect CMainFrame::AvailableArea() const
{
    return documentArea_->viewport()->rect();
}

void CMainFrame::LayoutBars()
{
    if (inLayout_)
        return;
    inLayout_ = true;
    const WindowOptions& options = MaskManager::Instance().Options();
    // The client area less 4 pixels at the right and the bottom, less the bars that are shown.
    QRect area = client_->rect().adjusted(0, 0, -kRightBottomGap, -kRightBottomGap);
    if (options.logoBar) {
        logoBar_->setGeometry(area.left(), area.top(), area.width(), kLogoBarHeight);
        area.setTop(area.top() + kLogoBarHeight);
    }
    logoBar_->setVisible(options.logoBar);
    if (options.functionKeyBar) {
        area.setBottom(area.bottom() - kFunctionKeyBarHeight);
        functionKeyBar_->setGeometry(area.left(), area.bottom() + 1, area.width(),
                                     kFunctionKeyBarHeight);
    }
    functionKeyBar_->setVisible(options.functionKeyBar);
    statusBar()->setVisible(options.statusBar);
    documentArea_->setGeometry(area);
    MaskManager::Instance().ArrangeAll();
    inLayout_ = false;
}

void CMainFrame::SetStatusText(const QString& text)
{
    messagePane_->setText(text);
}

QString CMainFrame::StatusText() const
{
    return messagePane_->text();
}

void CMainFrame::SetCheckPanes(const QStringList& texts)
{
    while (checkPanes_.size() > texts.size())
        delete checkPanes_.takeLast();
    while (checkPanes_.size() < texts.size()) {
        auto* pane = new QLabel(this);
        pane->setObjectName(QString("CheckPane%1").arg(checkPanes_.size()));
        pane->setContentsMargins(6, 0, 6, 0);
        // After the message pane (the first item) and before the panes 11100 and 11101.
        statusBar()->insertPermanentWidget(static_cast<int>(1 + checkPanes_.size()), pane);
        checkPanes_.append(pane);
    }
    for (qsizetype i = 0; i < texts.size(); ++i)
        checkPanes_[i]->setText(texts[i]);
}

QStringList CMainFrame::CheckPaneTexts() const
{
    QStringList texts;
    for (const QLabel* pane : checkPanes_)
        texts.append(pane->text());
    return texts;
}

void CMainFrame::SetPaneText(int paneId, const QString& text)
{
    if (paneId == 11100)
        pane11100_->setText(text);
    else if (paneId == 11101)
        pane11101_->setText(text);
}

QString CMainFrame::PaneText(int paneId) const
{
    if (paneId == 11100)
        return pane11100_->text();
    if (paneId == 11101)
        return pane11101_->text();
    return {};
}

void CMainFrame::ToggleLogoBar()
{
    WindowOptions& options = MaskManager::Instance().Options();
    options.logoBar = !options.logoBar;
    LayoutBars();
    RefreshMenu();
    update();
}

void CMainFrame::ToggleStatusBar()
{
    WindowOptions& options = MaskManager::Instance().Options();
    options.statusBar = !options.statusBar;
    statusBar()->setVisible(options.statusBar);
    RefreshMenu();
}

void CMainFrame::TickClock()
{
    const QString text = ClockText();
    if (text == lastClock_)
        return;
    lastClock_ = text;
    const WindowOptions& options = MaskManager::Instance().Options();
    if (options.statusBar)
        SetPaneText(11101, text);
    if (options.logoBar)
        logoBar_->SetClockText(text);
}

void CMainFrame::timerEvent(QTimerEvent*)
{
    TickClock();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    LayoutBars();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == client_ && event->type() == QEvent::Resize)
        LayoutBars();
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    LayoutBars();
}

void CMainFrame::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    if (!startupScheduled_) {
        // The start-up hook runs once, 300 ms after the first paint, under the wait cursor.
        startupScheduled_ = true;
        QTimer::singleShot(kStartupDelay, this, [this] { RunStartupHook(); });
    }
}

void CMainFrame::RunStartupHook()
{
    WaitCursor wait;
    MaskManager::Instance().RunStartupHook();
}

}  // namespace kivrano
