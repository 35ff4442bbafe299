// Saving photos to a folder instead of printing them: each selected photo becomes one image file
// named like the photo, holding the sheet printing would compose for the current format mode
// (without the printer's scaling). A photo is selected when its print count is above zero, or
// when all photos are saved.
#pragma once

#include "app/core/photo_list.h"

#include <functional>
#include <string>

namespace kivrano {

// The save button: asks which photos, chooses the folder, asks about existing files, saves under
// the progress dialog "... Bilder werden gespeichert" (cancellable) and reports "%i Bilder wurden
// gespeichert !" with the number of files really written. Does nothing in fixed-format mode.
void SavePhotos(AppState& state);

// Whether entry i is saved: print count above zero, or save-all set.
bool IsSelectedForSaving(const AppState& state, int index);
// Whether entry i will be written: selected, and its target missing or overwriting allowed.
bool WillBeSaved(const AppState& state, int index);
// The number of selected entries whose target file exists in the save folder.
int CountExistingTargets(const AppState& state);

// Saves the entries that will be saved, in list order, into the save folder. `running` is asked
// before each entry (false stops), `progress` gets the percentage after each one. Returns the
// number of files written; a file that could not be written is not counted.
int SaveJob(AppState& state, const std::function<bool()>& running = {},
            const std::function<void(int percent, const std::string& file)>& progress = {});

// Composes and writes the file of entry i into folder; 0 written, 1 not.
int SavePhoto(AppState& state, const std::string& folder, int index);

}  // namespace kivrano
