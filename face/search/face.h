// Finding the face in a photo: whether there is one, both eye centres, the chin, the crown (top
// of the skull), the face box, the head's pose, whether eyes and mouth are open, and how sure
// chin and crown are. The public header of the face search (face/search); the crop placed by the
// head is in face_crop.h, its measures in crop_measures.h, and the station's passport crop and
// checks over them in app/core.
//
// Eyes, chin and the head's pose come from a learned face mesh (face_mesh.cpp), the crown from
// the picture above the head (head_outline.cpp); the networks come from face/models.
//
// Calling convention: plain functions that never throw: each catches what OpenCV and the
// allocator throw (cv::Exception, std::bad_alloc) once, at its entry. A picture without a face,
// an empty picture, a file that cannot be read, a missing or damaged model file and a failure
// inside OpenCV all give `found` false with every other field zero, save `unavailable`, which is
// true when the models could not be loaded; the station then falls back to the centred crop.
//
// Coordinates are pixels of the picture handed in (x right, y down, origin at the top left
// corner of the top left pixel); points may lie outside the picture where the head is cut by
// its edge (a crown above the top edge has a negative y).
#pragma once

#include <string>
#include <vector>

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
    FacePoint crown;     // top of the skull (not of hair piled above it), on the face's centre line
    FaceBox box;         // the detector's face box (brows to chin, cheek to cheek)
    double roll = 0;     // tilt of the eye line in degrees; positive: turned clockwise on screen
    double yaw = 0;      // head turned, degrees; positive: the face looks to the picture's right
    double pitch = 0;    // head tilted, degrees; positive: the face looks up
    double eyeOpening = 0;    // lid gap per eye width, the less open eye
    double mouthOpening = 0;  // inner lip gap per mouth width
    bool eyesOpen = false;    // both eyes open
    bool mouthOpen = false;
    double confidence = 0;     // 0..1: how sure the landmark model is that it sees a face
    bool chinSure = false;     // the chin is measured well enough to be relied on
    bool crownSure = false;    // the crown too (the chin is, and the hair above it is thin)
    bool unavailable = false;  // the face models could not be loaded: face finding is off
};

// The long side of the reduced decode the face is looked for in: a 12 MP JPEG decodes at 1/8,
// the same cheap decode its thumbnail needs. A face the detector finds at all spans enough of
// these pixels for eyes, chin and crown; one whose eyes lie less than kFaceMinEyeToChin pixels
// above its chin here is marked unsure.
inline constexpr int kFaceLongSide = 500;
inline constexpr double kFaceMinEyeToChin = 45;

// Looks for the face in the picture. Where there are several, the largest wins. Pictures larger
// than kFaceLongSide on their long side are reduced for the search first; the result is in the
// picture's own pixels either way. Safe to call from several threads at once.
FaceFeatures FindFace(const CPicture& picture);

// The outline of the largest face as the face mesh draws it (36 points round the face, over the
// forehead below the hair, along the cheeks and jaw and under the chin), in the picture's pixels;
// empty where FindFace finds no face.
std::vector<FacePoint> FindFaceOutline(const CPicture& picture);

// The same face in pixels of the picture scaled by `scaleX`, `scaleY` (every point and the box
// multiplied; the roll stays).
FaceFeatures ScaleFace(const FaceFeatures& face, double scaleX, double scaleY);

struct PhotoFace {
    bool loaded = false;  // false when the file could not be read (or the search failed)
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

// True when the face models load (a search leases its networks from the pool the threads share,
// face/models/model_lease.h).
bool FaceFindingAvailable();

// The folder the face models are read from (face/models/learned_model.h: KIVRANO_MODELS, else
// "models" beside the program); empty when they cannot be loaded there: face finding is then off
// and every search gives no face.
std::string FaceModelFolder();

}  // namespace kivrano
