// Holding the head's measures in the crop to the passport's bounds and wording the result for
// the status bar.
#include "app/core/passport_checks.h"

#include "face/search/crop_measures.h"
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

std::string Degrees(int degrees)
{
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, degrees).ptr;
    return std::string(digits, end) + "°";
}

// The values the face finding could not measure surely: "Kinn", "Scheitel", both or none.
std::string Doubts(const FaceFeatures& face)
{
    if (!face.chinSure)
        return face.crownSure ? "Kinn" : "Kinn, Scheitel";
    return face.crownSure ? "" : "Scheitel";
}

std::string Verdict(const CropChecks& checks, const std::string& doubts)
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
    if (checks.yawDegrees > kYawMaxDegrees)
        faults.push_back("Kopf gedreht");
    if (checks.rollDegrees > kRollMaxDegrees || checks.pitchDegrees > kPitchMaxDegrees)
        faults.push_back("Kopf geneigt");
    if (!checks.eyesClosedText.empty())
        faults.push_back(checks.eyesClosedText);
    if (!checks.mouthText.empty())
        faults.push_back(checks.mouthText);
    if (!doubts.empty())
        faults.push_back("Bitte prüfen: " + doubts);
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
    checks.faceText =
        face.unavailable ? "Gesichtserkennung nicht verfügbar" : "kein Gesicht gefunden";
    checks.verdict = checks.faceText;
    if (!face.found || crop.IsEmpty())
        return checks;
    checks.faceFound = true;
    checks.faceText = "Gesicht gefunden";
    const CropMeasures measures = MeasureHeadInCrop(crop, face, kPassportHeightMm);
    checks.headHeightMm = measures.headHeightMm;
    checks.eyesFromTopMm = measures.eyesFromTopMm;
    checks.headRoomMm = measures.headRoomMm;
    checks.chinRoomMm = measures.chinRoomMm;
    checks.offCentreMm = measures.offCentreMm;
    checks.rollDegrees = measures.rollDegrees;
    checks.yawDegrees = measures.yawDegrees;
    checks.pitchDegrees = measures.pitchDegrees;
    checks.headText = "Kopfhöhe: " + Millimetres(checks.headHeightMm);
    checks.eyesText = "Augen von oben: " + Millimetres(checks.eyesFromTopMm);
    if (checks.rollDegrees > kRollMaxDegrees)
        checks.rollText = "Kopf geneigt: " + Degrees(checks.rollDegrees);
    if (checks.yawDegrees > kYawMaxDegrees)
        checks.yawText = "Kopf gedreht: " + Degrees(checks.yawDegrees);
    if (checks.pitchDegrees > kPitchMaxDegrees) {
        checks.pitchText = "Kopf geneigt: " + Degrees(checks.pitchDegrees) +
                           (face.pitch > 0 ? " nach oben" : " nach unten");
    }
    if (!face.eyesOpen)
        checks.eyesClosedText = "Augen geschlossen";
    if (face.mouthOpen)
        checks.mouthText = "Mund geöffnet";
    const std::string doubts = Doubts(face);
    checks.verdict = Verdict(checks, doubts);
    checks.passes = checks.verdict == "Passt";
    return checks;
}

}  // namespace kivrano
