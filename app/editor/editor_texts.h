// The German texts the editor and the scaling mask show to the operator.
#pragma once

namespace kivrano {

inline constexpr const char* kAskStoreAutoCorrection =
    "Wollen Sie diese Werte als Einstellungen für die Autokorrektur speichern ?";

inline constexpr const char* kAutoCorrectionNotStored =
    "Die Werte für die Autokorrektur konnten nicht gespeichert werden.\n"
    "Bitte prüfen Sie, ob der Ordner \"ini\" beschreibbar ist. "
    "Die bisherigen Einstellungen bleiben erhalten.";

// Followed by the photo's path on its own line.
inline constexpr const char* kPhotoUnreadable =
    "Das Foto kann nicht geöffnet werden. Die Datei ist beschädigt, unvollständig oder kein "
    "unterstütztes Bildformat (JPEG, BMP, GIF, TIFF):";

inline constexpr const char* kZoomFileNotWritten =
    "Das Vorschaubild \"zoom_tmp.bmp\" konnte nicht im Ordner \"tmp\" gespeichert werden.\n"
    "Der Editor zeigt das Foto trotzdem an. Bitte prüfen Sie, ob der Ordner \"tmp\" "
    "beschreibbar ist und genug Speicherplatz frei ist.";

inline constexpr const char* kBackgroundNotAvailable = "Hintergrund ersetzen nicht verfügbar";
inline constexpr const char* kBackgroundNoPerson =
    "Im Foto wurde keine Person gefunden. Der Hintergrund bleibt, wie er ist.";
// The status pane while the background is replaced: followed by the colour's name.
inline constexpr const char* kBackgroundPane = "Hintergrund: ";

}  // namespace kivrano
