// The checks of a passport crop against the face in it, with the short German texts the
// editor's status bar panes show: the bounds of the passport format held against the head's
// measures (face/search/crop_measures.h). A pure function of the crop and the face; numbers are
// written with a decimal comma without the process locale.
#pragma once

#include "app/core/passport_crop.h"
#include "face/search/face.h"

#include <string>

namespace kivrano {

// Bounds the checks hold the crop to.
inline constexpr double kHeadHeightMinMm = 32.0;
inline constexpr double kHeadHeightMaxMm = 36.0;
inline constexpr double kHeadRoomMinMm = 3.0;   // crown below the top edge, at least
inline constexpr double kOffCentreMaxMm = 2.0;  // eyes' midpoint from the vertical centre line
inline constexpr int kRollMaxDegrees = 2;       // a larger roll is reported
inline constexpr int kYawMaxDegrees = 5;        // a head turned further is reported
inline constexpr int kPitchMaxDegrees = 5;      // ... and one tilted up or down further

struct CropChecks {
    bool faceFound = false;
    double headHeightMm = 0;   // chin to crown, in mm of the 45 mm high frame
    double eyesFromTopMm = 0;  // eye line (the eyes' midpoint) below the top edge
    double headRoomMm = 0;     // crown below the top edge; negative when the crop cuts the head
    double chinRoomMm = 0;     // chin above the bottom edge; negative when the chin is cut off
    double offCentreMm = 0;    // eyes' midpoint right (+) or left (-) of the vertical centre line
    int rollDegrees = 0;       // head roll, whole degrees, without sign
    int yawDegrees = 0;        // head turned, whole degrees, without sign
    int pitchDegrees = 0;      // head tilted up or down, whole degrees, without sign
    bool passes = false;       // every check holds and every measurement is sure

    // Texts for the status bar panes.
    std::string faceText;        // "Gesicht gefunden" / "kein Gesicht gefunden" /
                                 // "Gesichtserkennung nicht verfügbar"
    std::string headText;        // "Kopfhöhe: 34,0 mm" (empty without a face)
    std::string eyesText;        // "Augen von oben: 16,3 mm" (empty without a face)
    std::string rollText;        // "Kopf geneigt: 4°" above 2 degrees, else empty
    std::string yawText;         // "Kopf gedreht: 7°" above 5 degrees, else empty
    std::string pitchText;       // "Kopf geneigt: 6° nach oben" / "... nach unten" above 5 degrees
    std::string eyesClosedText;  // "Augen geschlossen", else empty
    std::string mouthText;       // "Mund geöffnet", else empty
    // "Passt", or what is wrong, e.g. "zu wenig Platz über dem Kopf", and what the station could
    // not measure surely, e.g. "Bitte prüfen: Kinn" (never "Passt" then).
    std::string verdict;
};

// Checks the crop (in photo pixels) against the face (in the same pixels). Without a face, or
// with an empty crop, only faceText and verdict are set ("kein Gesicht gefunden", or
// "Gesichtserkennung nicht verfügbar" when the face models could not be loaded).
CropChecks CheckPassportCrop(const CropRect& crop, const FaceFeatures& face);

}  // namespace kivrano
