// Finding the face in a photo: whether there is one, both eye centres, the chin, the crown (top
// of the head with its hair), the face box and the head's roll. The station uses it to place the
// passport crop (face_crop.h) and to check it (face_checks.h).
//
// Calling convention: plain functions, nothing throws. A picture without a face, an empty
// picture, a file that cannot be read and a missing detector model all give `found` false with
// every other field zero; the station then falls back to the centred crop.
//
// Coordinates are pixels of the picture handed in (x right, y down, origin at the top left
// corner of the top left pixel); points may lie outside the picture where the head is cut by
// its edge (a crown above the top edge has a negative y).
#pragma once

#include <string>

namespace kivrano {

class CPicture;

struct FacePoint {
    double x = 0;
    double y = 0;
};

struct FaceBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct FaceFeatures {
    bool found = false;
    FacePoint leftEye;   // centre of the eye on the picture's left (the person's right eye)
    FacePoint rightEye;  // centre of the eye on the picture's right
    FacePoint chin;      // lowest point of the chin, on the face's centre line
    FacePoint crown;     // top of the head, hair included, on the face's centre line
    FaceBox box;         // the detector's face box (forehead to below the mouth, cheek to cheek)
    double roll = 0;     // tilt of the eye line in degrees; positive: turned clockwise on screen
};

// The long side of the reduced decode the face is looked for in: a 12 MP JPEG decodes at 1/8,
// the same cheap decode its thumbnail needs. A face the detector finds at all (its box a fifth
// of the picture's short side or more) spans enough of these pixels for eyes, chin and crown.
inline constexpr int kFaceLongSide = 500;

// Looks for the face in the picture. Where there are several, the largest wins. Pictures larger
// than kFaceLongSide on their long side are reduced for the search first; the result is in the
// picture's own pixels either way. Safe to call from several threads at once.
FaceFeatures FindFace(const CPicture& picture);

// The same face in pixels of the picture scaled by `scaleX`, `scaleY` (every point and the box
// multiplied; the roll stays).
FaceFeatures ScaleFace(const FaceFeatures& face, double scaleX, double scaleY);

struct PhotoFace {
    bool loaded = false;  // false when the file could not be read
    int width = 0;        // size of the photo upright and turned by the quarter turns
    int height = 0;
    FaceFeatures face;  // in pixels of that turned full-size photo
};

// Loads the photo file as the station shows it (EXIF orientation applied, then turned by
// `quarterTurns` 0..3 clockwise) at a reduced size (JPEGs decoded with DCT scaling, about
// kFaceLongSide on the long side), finds the face and gives it in pixels of the full turned photo.
PhotoFace FindFaceInPhoto(const std::string& fileName, int quarterTurns = 0);

// The same for a photo already decoded upright at a reduced size (`picture`, of the full
// photoWidth x photoHeight photo, best about kFaceLongSide on the long side), so a caller that
// makes its thumbnail too decodes the photo once. `picture` is not changed.
PhotoFace FindFaceInReduced(const CPicture& picture, int photoWidth, int photoHeight,
                            int quarterTurns = 0);

// Where the detector's model files are looked for: the folder of KIVRANO_FACE_MODELS when that
// variable is set, else the data folders of the opencv-data package. Empty when none holds the
// face model: face finding is then off and every search gives no face.
std::string FaceModelFolder();

}  // namespace kivrano
