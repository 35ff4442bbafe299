// WaitCursor: the wait cursor for the length of a piece of work on the user-interface thread,
// when there is a screen to show it on (a command-line run has none).
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace kivrano {

class WaitCursor {
public:
    WaitCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (shown_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor() { Restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Back to the normal cursor before the work ends (e.g. before a closing message).
    void Restore()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
        shown_ = false;
    }

private:
    bool shown_;
};

}  // namespace kivrano
