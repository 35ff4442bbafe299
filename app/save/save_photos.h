// Saving photos to a folder instead of printing them: each selected photo becomes one image file
// named like the photo, holding the sheet printing would compose for the current format mode
// (without the printer's scaling). A photo is selected when its print count is above zero, or
// when all photos are saved.
#pragma once

#include "app/core/photo_list.h"
#include "app/sheets/left_out_photos.h"

#include <functional>
#include <string>

namespace kivrano {

// The save button: asks which photos, chooses the folder (the dialog opens on the program
// folder's exp/), asks about existing files (default "Nein"), saves under the progress dialog
// "... Bilder werden gespeichert" (cancellable) and reports "%i Bilder wurden gespeichert !" with
// the number of files really written, naming the photos it left out: those that could not be
// loaded or whose background could not be replaced, and those whose target is a photo of the
// list itself, which saving never replaces. Escape (Cancel) at a question ends the save. Does
// nothing in fixed-format mode.
void SavePhotos(AppState& state);

// Whether entry i is saved: print count above zero, or save-all set.
bool IsSelectedForSaving(const AppState& state, int index);
// Whether the target of entry i in the save folder is the file of a photo of the list.
bool TargetIsListPhoto(const AppState& state, int index);
// Whether entry i will be written: selected, its target no photo of the list, and its target
// missing or overwriting allowed.
bool WillBeSaved(const AppState& state, int index);
// The number of selected entries whose target file exists in the save folder and is no photo of
// the list.
int CountExistingTargets(const AppState& state);

// What a save job did: the files written, and the photos it left out.
struct SaveOutcome {
    int saved = 0;
    LeftOutPhotos left_out;
};

// Saves the entries that will be saved, in list order, into the save folder. `running` is asked
// before each entry (false stops), `progress` gets the percentage after each one. A file that
// could not be written is not counted; a photo that gives no sheet, or whose target is a photo of
// the list, is left out and noted.
SaveOutcome SaveJob(AppState& state, const std::function<bool()>& running = {},
                    const std::function<void(int percent, const std::string& file)>& progress = {});

// Composes and writes the file of entry i into folder; 0 written, else the SheetResult of a
// sheet that was not composed or kSheetNotWritten (sheet_layout.h).
int SavePhoto(AppState& state, const std::string& folder, int index);

}  // namespace kivrano
