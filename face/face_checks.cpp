// Measuring the head in the crop and wording the result for the status bar.
#include "face/face_checks.h"

#include "system/text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kivrano {

namespace {

// "34,0": one decimal, decimal comma, independent of the process locale.
std::string Millimetres(double mm)
{
    std::string text = FormatOneDecimal(mm);
    for (char& c : text) {
        if (c == '.')
            c = ',';
    }
    return text + " mm";
}

std::string Verdict(const CropChecks& checks)
{
    std::vector<std::string> faults;
    if (checks.headHeightMm < kHeadHeightMinMm)
        faults.push_back("Kopf zu klein");
    if (checks.headHeightMm > kHeadHeightMaxMm)
        faults.push_back("Kopf zu groß");
    if (checks.headRoomMm < kHeadRoomMinMm)
        faults.push_back("zu wenig Platz über dem Kopf");
    if (checks.chinRoomMm < 0)
        faults.push_back("Kinn abgeschnitten");
    if (std::abs(checks.offCentreMm) > kOffCentreMaxMm)
        faults.push_back("Kopf nicht mittig");
    if (checks.rollDegrees > kRollMaxDegrees)
        faults.push_back("Kopf geneigt");
    if (faults.empty())
        return "Passt";
    std::string verdict = faults.front();
    for (std::size_t i = 1; i < faults.size(); ++i)
        verdict += ", " + faults[i];
    return verdict;
}

}  // namespace

CropChecks CheckPassportCrop(const CropRect& crop, const FaceFeatures& face)
{
    CropChecks checks;
    checks.faceText = "kein Gesicht gefunden";
    checks.verdict = checks.faceText;
    if (!face.found || crop.IsEmpty())
        return checks;
    checks.faceFound = true;
    checks.faceText = "Gesicht gefunden";
    const double mmPerPixel = kPassportHeightMm / crop.Height();
    const double eyesY = (face.leftEye.y + face.rightEye.y) / 2;
    const double eyesX = (face.leftEye.x + face.rightEye.x) / 2;
    checks.headHeightMm = (face.chin.y - face.crown.y) * mmPerPixel;
    checks.eyesFromTopMm = (eyesY - crop.top) * mmPerPixel;
    checks.headRoomMm = (face.crown.y - crop.top) * mmPerPixel;
    checks.chinRoomMm = (crop.bottom - face.chin.y) * mmPerPixel;
    checks.offCentreMm = (eyesX - (crop.left + crop.right) / 2.0) * mmPerPixel;
    checks.rollDegrees =
        static_cast<int>(std::min<std::int64_t>(RoundHalfAway(std::abs(face.roll)), 180));
    checks.headText = "Kopfhöhe: " + Millimetres(checks.headHeightMm);
    checks.eyesText = "Augen von oben: " + Millimetres(checks.eyesFromTopMm);
    if (checks.rollDegrees > kRollMaxDegrees) {
        char digits[8];
        const auto end = std::to_chars(digits, digits + sizeof digits, checks.rollDegrees).ptr;
        checks.rollText = "Kopf geneigt: " + std::string(digits, end) + "°";
    }
    checks.verdict = Verdict(checks);
    checks.passes = checks.verdict == "Passt";
    return checks;
}

}  // namespace kivrano
