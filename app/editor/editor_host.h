// What the editor and the scaling mask need from the application around them: the application
// state, the two main masks they replace, and the refresh after the free size changed. The
// program's composition root makes the station the host (app/composition); tests provide their
// own.
#pragma once

#include "app/core/photo_list.h"

namespace kivrano {

class EditorHost {
public:
    virtual ~EditorHost() = default;
    virtual AppState& State() = 0;
    // Stops the background thumbnail worker and waits for it: the editor writes sizes, crops and
    // turns of entries, which the worker writes too. Opening the main masks starts it again.
    virtual void StopThumbnailWorker() = 0;
    virtual void CloseMainMasks() = 0;
    virtual void OpenMainMasks() = 0;
    // Empties both crops of every entry and refreshes the thumbnail page.
    virtual void ResetAllCrops() = 0;
};

}  // namespace kivrano
