// The checks of a passport crop against the face in it, with the short German texts the
// editor's status bar panes show. A pure function of the crop and the face; numbers are
// written with a decimal comma without the process locale.
#pragma once

#include "face/face.h"
#include "face/face_crop.h"

#include <string>

namespace kivrano {

// Bounds the checks hold the crop to.
inline constexpr double kHeadHeightMinMm = 32.0;
inline constexpr double kHeadHeightMaxMm = 36.0;
inline constexpr double kHeadRoomMinMm = 3.0;   // crown below the top edge, at least
inline constexpr double kOffCentreMaxMm = 2.0;  // eyes' midpoint from the vertical centre line
inline constexpr int kRollMaxDegrees = 2;       // a larger roll is reported

struct CropChecks {
    bool faceFound = false;
    double headHeightMm = 0;   // chin to crown, in mm of the 45 mm high frame
    double eyesFromTopMm = 0;  // eye line (the eyes' midpoint) below the top edge
    double headRoomMm = 0;     // crown below the top edge; negative when the crop cuts the head
    double chinRoomMm = 0;     // chin above the bottom edge; negative when the chin is cut off
    double offCentreMm = 0;    // eyes' midpoint right (+) or left (-) of the vertical centre line
    int rollDegrees = 0;       // head roll, whole degrees, without sign
    bool passes = false;       // every check holds

    // Texts for the status bar panes.
    std::string faceText;  // "Gesicht gefunden" / "kein Gesicht gefunden"
    std::string headText;  // "Kopfhöhe: 34,0 mm" (empty without a face)
    std::string eyesText;  // "Augen von oben: 16,3 mm" (empty without a face)
    std::string rollText;  // "Kopf geneigt: 4°" above 2 degrees, else empty
    std::string verdict;   // "Passt", or what is wrong, e.g. "zu wenig Platz über dem Kopf"
};

// Checks the crop (in photo pixels) against the face (in the same pixels). Without a face, or
// with an empty crop, only faceText and verdict are set ("kein Gesicht gefunden").
CropChecks CheckPassportCrop(const CropRect& crop, const FaceFeatures& face);

}  // namespace kivrano
