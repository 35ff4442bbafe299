// The key codes the mask framework passes around (the platform's virtual-key numbers) and their
// translation from Qt key events.
#pragma once

class QEvent;
class QKeyEvent;

namespace kivrano {

enum KeyCode {
    KeyTab = 9,
    KeyEnter = 13,
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyF1 = 112,
    KeyF2 = 113,
    KeyF5 = 116,
    KeyF7 = 118,
    KeyF8 = 119,
    KeyF11 = 122,
    KeyF12 = 123,
    KeyBackTab = 3000
};

// The key code of a key event, 0 for keys the framework does not route. Shift+Tab gives the
// back-tab code; Return and the keypad Enter both give 13.
int FrameworkKey(const QKeyEvent* event);

// The key event when `event` is a Tab or Backtab key press, otherwise null. The elements' event()
// hands such a key to their own keyPressEvent: moving the focus is the framework's, not the
// widget chain's.
QKeyEvent* TabKeyPress(QEvent* event);

// The code of the event that NavigateKey sends for `key`, the key itself.
inline bool IsFunctionKey(int key)
{
    return key >= KeyF1 && key <= KeyF12;
}

}  // namespace kivrano
