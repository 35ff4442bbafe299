// CTableComboCell: list keys, the table's keys, filling and reading the selection.
#include "mask/table/combo_cell.h"

#include "mask/elements/key_codes.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace kivrano {

namespace {

constexpr int kMaxItemLength = 499;

bool IsMovingKey(int key)
{
    switch (key) {
    case KeyTab:
    case KeyBackTab:
    case KeyEnter:
    case KeyEscape:
    case KeyPageUp:
    case KeyPageDown:
    case KeyEnd:
    case KeyHome:
    case KeyLeft:
    case KeyUp:
    case KeyRight:
    case KeyDown:
        return true;
    default:
        return false;
    }
}

}  // namespace

CTableComboCell::CTableComboCell(QWidget* parent, ElementHost* host, int number, const ElementStyle& style)
    : QComboBox(parent), CElement(this, host, number, style)
{
    setEditable(false);
    ApplyFont();
}

void CTableComboCell::Fill(const std::vector<std::string>& items, int index)
{
    clear();
    for (const std::string& item : items) {
        QString text = QString::fromStdString(item);
        if (text.size() > kMaxItemLength)
            text.truncate(kMaxItemLength);
        addItem(text);
    }
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

std::string CTableComboCell::SelectedText() const
{
    return currentIndex() < 0 ? std::string() : currentText().toStdString();
}

void CTableComboCell::SetText(const std::string& text)
{
    setCurrentIndex(findText(QString::fromStdString(text), Qt::MatchExactly));
}

bool CTableComboCell::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QComboBox::event(event);
}

void CTableComboCell::keyPressEvent(QKeyEvent* event)
{
    const int key = FrameworkKey(event);
    const bool open = view() && view()->isVisible();
    if (!host_ || open || key == 0) {
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
    if (key == KeyF2) {
        showPopup();
    } else if (key == KeyF5) {
        setCurrentIndex(-1);
    } else if (key == KeyF1) {
        host_->ShowHelp(number_);
    } else if (key == KeyF12) {
        host_->ShowContextMenu(number_, this);
    } else if (IsMovingKey(key) || IsFunctionKey(key)) {
        host_->NavigateKey(number_, key);
    } else {
        QComboBox::keyPressEvent(event);
    }
}

}  // namespace kivrano
