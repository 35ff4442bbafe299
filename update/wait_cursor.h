// The wait cursor of the update's steps on the user-interface thread; nothing without a Qt
// application (the hand-over copy before its window exists, tools).
#pragma once

namespace kivrano {

class UpdateWaitCursor {
public:
    UpdateWaitCursor();
    ~UpdateWaitCursor();
    UpdateWaitCursor(const UpdateWaitCursor&) = delete;
    UpdateWaitCursor& operator=(const UpdateWaitCursor&) = delete;

private:
    bool shown_ = false;
};

// Shows the wait cursor for the given time while the thread sleeps.
void ShowWaitCursorFor(int milliseconds);

}  // namespace kivrano
