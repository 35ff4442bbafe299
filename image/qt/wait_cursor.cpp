// WaitCursor over QGuiApplication's override cursor.
#include "image/qt/wait_cursor.h"

#include "image/qt/qt_application.h"

#include <QCursor>
#include <QGuiApplication>

#include <chrono>
#include <thread>

namespace kivrano {

WaitCursor::WaitCursor() : shown_(IsGuiApplication())
{
    if (shown_)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void WaitCursor::Restore()
{
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
    shown_ = false;
}

void ShowWaitCursorFor(int milliseconds)
{
    WaitCursor cursor;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace kivrano
