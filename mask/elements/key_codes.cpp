// Translation of Qt key events into the framework's key codes (see key_codes.h).
#include "mask/elements/key_codes.h"

#include <QKeyEvent>

namespace kivrano {

int FrameworkKey(const QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return KeyF1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Tab: return (event->modifiers() & Qt::ShiftModifier) ? KeyBackTab : KeyTab;
        case Qt::Key_Backtab: return KeyBackTab;
        case Qt::Key_Return:
        case Qt::Key_Enter: return KeyEnter;
        case Qt::Key_Escape: return KeyEscape;
        case Qt::Key_Space: return KeySpace;
        case Qt::Key_PageUp: return KeyPageUp;
        case Qt::Key_PageDown: return KeyPageDown;
        case Qt::Key_End: return KeyEnd;
        case Qt::Key_Home: return KeyHome;
        case Qt::Key_Left: return KeyLeft;
        case Qt::Key_Up: return KeyUp;
        case Qt::Key_Right: return KeyRight;
        case Qt::Key_Down: return KeyDown;
        default: return 0;
    }
}

QKeyEvent* TabKeyPress(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return nullptr;
    auto* key = static_cast<QKeyEvent*>(event);
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ? key : nullptr;
}

}  // namespace kivrano
