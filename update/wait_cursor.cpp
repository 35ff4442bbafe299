// UpdateWaitCursor over QGuiApplication's override cursor.
#include "update/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <chrono>
#include <thread>

namespace kivrano {

UpdateWaitCursor::UpdateWaitCursor()
{
    // Only a QGuiApplication instance has an override cursor; with no application, or a core-only
    // one, nothing is set and shown_ stays false.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        shown_ = true;
    }
}

UpdateWaitCursor::~UpdateWaitCursor()
{
    // Restoring only after a set keeps Qt's override-cursor stack balanced.
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
}

void ShowWaitCursorFor(int milliseconds)
{
    // The cursor is restored when this object leaves scope, right after the sleep.
    UpdateWaitCursor cursor;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace kivrano
