// CMyMessageBox: builds its controls as in template 18100, lays out the runs and paints them.
#include "mask/dialogs/message_box.h"

#include "mask/dialogs/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace kivrano {

namespace {

constexpr std::array<int, 4> kButtonIds = {kIdCancel, kIdOk, kIdYes, kIdNo};
constexpr std::array<const char*, 4> kButtonTexts = {"Abbrechen", "OK", "Ja", "Nein"};
constexpr std::array<int, 4> kIconIds = {18201, 18202, 18203, 18204};
constexpr std::array<QStyle::StandardPixmap, 4> kIconPixmaps = {
    QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning,
    QStyle::SP_MessageBoxInformation};

// Font heights from markup are kept within what a screen can show.
constexpr int kMinFontPixels = 1;
constexpr int kMaxFontPixels = 200;

QRect ToQRect(const BoxRect& rect)
{
    return QRect(rect.x, rect.y, rect.width, rect.height);
}

QWidget* MainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

}  // namespace

CMyMessageBox::CMyMessageBox(std::string_view text, unsigned type, QWidget* parent)
    : QDialog(parent), runs_(ParseMarkup(text)), buttons_(FrameworkBoxButtons(type))
{
    setWindowTitle(QStringLiteral("Message"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    const int icon = MessageIconId(type);
    MakeButtons();
    MakeIcons(icon);

    const QSize buttonSize = DialogRect(0, 0, 50, 14).size();
    layout_ = LayoutMessage(
        runs_,
        [this](const MarkupRun& run) {
            const QFontMetrics metrics(RunFont(run));
            return RunSize{metrics.horizontalAdvance(QString::fromStdString(run.text)),
                           metrics.height()};
        },
        buttonSize.width(), buttonSize.height(), static_cast<int>(buttons_.ids.size()), icon != 0);

    setFixedSize(layout_.width, layout_.height);
    for (std::size_t i = 0; i < buttons_.ids.size(); ++i)
        Button(buttons_.ids[i])->setGeometry(ToQRect(layout_.buttonRects[i]));
    if (QLabel* shown = Icon(icon))
        shown->setGeometry(ToQRect(layout_.iconRect));
    PlaceOnMainWindow();
    if (icon != 0)
        QApplication::beep();
}

void CMyMessageBox::MakeButtons()
{
    for (std::size_t i = 0; i < kButtonIds.size(); ++i) {
        auto* button = new QPushButton(QString::fromUtf8(kButtonTexts[i]), this);
        button->setObjectName(QStringLiteral("ctl%1").arg(kButtonIds[i]));
        const int id = kButtonIds[i];
        connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
        const bool inSet =
            std::find(buttons_.ids.begin(), buttons_.ids.end(), id) != buttons_.ids.end();
        button->setEnabled(inSet);
        button->setVisible(inSet);
        buttonWidgets_[i] = button;
    }
}

void CMyMessageBox::MakeIcons(int shownIcon)
{
    for (std::size_t i = 0; i < kIconIds.size(); ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("ctl%1").arg(kIconIds[i]));
        label->setPixmap(style()->standardIcon(kIconPixmaps[i], nullptr, this).pixmap(32, 32));
        const bool shown = kIconIds[i] == shownIcon;
        label->setEnabled(shown);
        label->setVisible(shown);
        iconWidgets_[i] = label;
    }
}

// Centred on the main window's client size, in screen coordinates.
void CMyMessageBox::PlaceOnMainWindow()
{
    QSize client;
    if (QWidget* main = MainWindow())
        client = main->size();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        client = screen->availableGeometry().size();
    move((client.width() - layout_.width) / 2, (client.height() - layout_.height) / 2);
}

QPushButton* CMyMessageBox::Button(int id) const
{
    for (std::size_t i = 0; i < kButtonIds.size(); ++i) {
        if (kButtonIds[i] == id)
            return buttonWidgets_[i];
    }
    return nullptr;
}

QLabel* CMyMessageBox::Icon(int id) const
{
    for (std::size_t i = 0; i < kIconIds.size(); ++i) {
        if (kIconIds[i] == id)
            return iconWidgets_[i];
    }
    return nullptr;
}

QFont CMyMessageBox::RunFont(const MarkupRun& run) const
{
    QFont runFont = font();
    runFont.setPixelSize(std::clamp(run.fontHeight, kMinFontPixels, kMaxFontPixels));
    runFont.setWeight(run.bold ? QFont::Bold : QFont::Normal);
    runFont.setItalic(run.italic);
    runFont.setUnderline(run.underline);
    return runFont;
}

void CMyMessageBox::FocusDefault()
{
    QPushButton* button = DefaultButton();
    if (!button)
        return;
    button->setDefault(true);
    if (focusWidget() != button)
        button->setFocus();
}

void CMyMessageBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FocusDefault();
}

// Each paint gives the default button the focus again, as the box always has.
void CMyMessageBox::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    FocusDefault();
    QPainter painter(this);
    painter.setBackgroundMode(Qt::TransparentMode);
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const MarkupRun& run = runs_[i];
        if (run.text.empty())
            continue;
        painter.setFont(RunFont(run));
        painter.setPen(QColor(run.red, run.green, run.blue));
        painter.drawText(ToQRect(layout_.runRects[i]),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QString::fromStdString(run.text));
    }
}

void CMyMessageBox::reject()
{
    done(kIdCancel);
}

}  // namespace kivrano
