// WaitCursor: the wait cursor for the length of a piece of work on the user-interface thread.
// The one wait cursor of the program: pictures, masks, dialogs, the station's parts and the
// update all show it through this class. Without a GUI application (kivrano-tool, the hand-over
// copy before its window exists) there is no cursor and nothing happens.
#pragma once

namespace kivrano {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor() { Restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Back to the normal cursor before the work ends (e.g. before a closing message); the
    // destructor then does nothing.
    void Restore();

private:
    bool shown_ = false;
};

// Shows the wait cursor for `milliseconds` while this thread sleeps.
void ShowWaitCursorFor(int milliseconds);

}  // namespace kivrano
