// kivrano-tool face PHOTO [--mode eu|private]: finds the face in a photo loaded upright (EXIF
// orientation applied) and prints eyes, chin, crown, the head's pose, whether eyes and mouth are
// open, how sure the measurement is, the passport crop and its checks.
#include "app/core/passport_checks.h"
#include "app/core/passport_crop.h"
#include "cli/command.h"
#include "face/search/face.h"
#include "system/text.h"

#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>

namespace kivrano::cli {

namespace {

// Numbers are written with std::to_chars, never through a locale.
std::string Number(std::int64_t value)
{
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string Whole(double value)
{
    return Number(RoundHalfAway(value));
}

std::string YesNo(bool value)
{
    return value ? "yes" : "no";
}

// "0.27": two decimals, for shares and the model's confidence.
std::string Share(double value)
{
    const std::int64_t hundredths = RoundHalfAway(value * 100);
    const std::int64_t whole = hundredths / 100, rest = std::abs(hundredths % 100);
    return (hundredths < 0 && whole == 0 ? "-" : "") + Number(whole) + "." +
           (rest < 10 ? "0" : "") + Number(rest);
}

std::string Point(const FacePoint& p)
{
    return Whole(p.x) + "," + Whole(p.y);
}

void PrintFace(const PhotoFace& photo)
{
    const FaceFeatures& face = photo.face;
    const PassportCrop crop = PassportCropFor(photo.width, photo.height, face);
    const CropRect& c = crop.crop;
    std::cout << "face: " << (face.found ? "found" : "none") << "\n";
    if (face.found) {
        std::cout << "eyes: " << Point(face.leftEye) << " " << Point(face.rightEye) << "\n"
                  << "chin: " << Point(face.chin) << "\n"
                  << "crown: " << Point(face.crown) << "\n"
                  << "roll: " << FormatOneDecimal(face.roll) << "\n"
                  << "yaw: " << FormatOneDecimal(face.yaw) << "\n"
                  << "pitch: " << FormatOneDecimal(face.pitch) << "\n"
                  << "eyes-open: " << YesNo(face.eyesOpen) << " " << Share(face.eyeOpening) << "\n"
                  << "mouth-open: " << YesNo(face.mouthOpen) << " " << Share(face.mouthOpening)
                  << "\n"
                  << "confidence: " << Share(face.confidence) << "\n"
                  << "chin-sure: " << YesNo(face.chinSure) << "\n"
                  << "crown-sure: " << YesNo(face.crownSure) << "\n";
    }
    std::cout << "crop: " << Number(c.left) << "," << Number(c.top) << "," << Number(c.right) << ","
              << Number(c.bottom) << "\n";
    const CropChecks checks = CheckPassportCrop(c, face);
    if (face.found) {
        std::cout << "head: " << FormatOneDecimal(checks.headHeightMm) << "\n"
                  << "eyes-from-top: " << FormatOneDecimal(checks.eyesFromTopMm) << "\n";
    }
    std::cout << "verdict: " << checks.verdict << "\n";
}

int RunFace(const std::vector<std::string>& args)
{
    std::string photo;
    bool usage = args.empty();
    for (std::size_t i = 0; i < args.size() && !usage; ++i) {
        if (args[i] == "--mode" && i + 1 < args.size() &&
            (args[i + 1] == "eu" || args[i + 1] == "private"))
            ++i;  // both passport formats are 413 x 531 pixels with the same head rule
        else if (photo.empty() && !args[i].starts_with("--"))
            photo = args[i];
        else
            usage = true;
    }
    if (usage || photo.empty()) {
        std::cerr << "usage: kivrano-tool face PHOTO [--mode eu|private]\n";
        return 2;
    }
    const PhotoFace found = FindFaceInPhoto(photo);
    if (!found.loaded) {
        std::cerr << "kivrano-tool face: cannot read " << photo << "\n";
        return 1;
    }
    PrintFace(found);
    return 0;
}

const CommandRegistration registration(
    "face",
    "kivrano-tool face PHOTO [--mode eu|private]\n"
    "    Finds the face in PHOTO, loaded upright by its EXIF orientation, and prints\n"
    "    'face: found' or 'face: none'; for a face 'eyes: X1,Y1 X2,Y2' (the image's left eye\n"
    "    first), 'chin: X,Y', 'crown: X,Y', 'roll: DEG', 'yaw: DEG' (+: looks to the image's\n"
    "    right), 'pitch: DEG' (+: looks up), 'eyes-open: yes|no SHARE' (lid gap per eye width),\n"
    "    'mouth-open: yes|no SHARE' (lip gap per mouth width), 'confidence: 0..1' (the landmark\n"
    "    model's), 'chin-sure: yes|no' and 'crown-sure: yes|no'; then the passport crop\n"
    "    'crop: L,T,R,B'\n"
    "    (the centred crop without a face), for a face 'head: MM' and 'eyes-from-top: MM', and\n"
    "    the checks' 'verdict: TEXT'. Pixels of the upright photo; millimetres of the 35 x 45 mm\n"
    "    frame. Both modes use the same format. Exit code 1 when the photo cannot be read.\n"
    "    Without the face models: 'face: none', the centred crop and 'verdict: Gesichtserkennung\n"
    "    nicht verfügbar'.",
    &RunFace);

}  // namespace

}  // namespace kivrano::cli
