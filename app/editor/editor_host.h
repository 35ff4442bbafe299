// What the editor and the scaling mask need from the application around them: the application
// state, the two main masks they replace, and the refresh after the free size changed. The
// station provides it in the program (StationEditorHost); tests provide their own.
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

// The station as the editor's host.
EditorHost& StationEditorHost();

// Opens the editor for entry `entry` of the station's photo list (a thumbnail of the page was
// pressed). Returns false when it did not open (no such entry, or a photo that cannot be loaded:
// the operator was told and the page stays).
bool OpenEditor(int entry);

// Opens the scaling mask over the main masks (a special format of free size was chosen).
void OpenScalingMask();

struct StationFeatures;
// Puts OpenEditor and OpenScalingMask into the station's dispatch.
void InstallEditorFeatures(StationFeatures& features);

}  // namespace kivrano
