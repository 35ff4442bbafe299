// The program's parts on the station: the one editor, scaling mask and settings mask, with the
// station as their host, and the station's table of parts (StationFeatures) filled with them,
// with printing and saving. This is the one place that puts the station, the editor, the settings
// mask, the sheets and saving together: the station, the editor and the settings mask include
// none of the others.
#pragma once

namespace kivrano {

class PhotoEditor;

// The editor of the program, on the station's photo list.
PhotoEditor& TheEditor();

// Opens the editor for entry `entry` of the station's photo list (a thumbnail of the page was
// pressed). Returns false when it did not open (no such entry, or a photo that cannot be loaded:
// the operator was told and the page stays).
bool OpenEditor(int entry);

// Opens the scaling mask over the main masks (a special format of free size was chosen).
void OpenScalingMask();

// Opens the settings mask on the station's settings.
void OpenStationSettings();

// Fills the station's table of parts: the editor, the scaling mask, printing (refreshing the
// page after a fixed-format run), saving and the settings mask.
void InstallStationFeatures();

}  // namespace kivrano
