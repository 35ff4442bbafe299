// The checks of a passport crop against the face and their German texts.
#include "app/core/passport_checks.h"

#include <clocale>
#include <gtest/gtest.h>

namespace kivrano {
namespace {

FaceFeatures Face(double crownY, double eyesY, double chinY, double roll = 0, double x = 206.5)
{
    FaceFeatures face;
    face.found = true;
    face.leftEye = {x - 60, eyesY};
    face.rightEye = {x + 60, eyesY};
    face.crown = {x, crownY};
    face.chin = {x, chinY};
    face.roll = roll;
    face.eyesOpen = true;
    face.chinSure = true;
    face.crownSure = true;
    return face;
}

const CropRect kFrame{0, 0, kPassportWidth, kPassportHeight};  // 1 pixel = 45/531 mm

TEST(CropChecks, AHeadPlacedByTheRulePasses)
{
    const CropChecks checks = CheckPassportCrop(kFrame, Face(47, 230, 448));
    EXPECT_TRUE(checks.passes);
    EXPECT_EQ(checks.verdict, "Passt");
    EXPECT_NEAR(checks.headHeightMm, 34.0, 0.05);
    EXPECT_NEAR(checks.eyesFromTopMm, 230 * 45.0 / 531, 1e-9);
    EXPECT_EQ(checks.headText, "Kopfhöhe: 34,0 mm");
    EXPECT_EQ(checks.eyesText, "Augen von oben: 19,5 mm");
    EXPECT_EQ(checks.faceText, "Gesicht gefunden");
    EXPECT_EQ(checks.rollText, "");
}

TEST(CropChecks, NameWhatIsWrong)
{
    const struct {
        const char* what;
        FaceFeatures face;
        const char* verdict;
    } cases[] = {
        {"head 30 mm", Face(80, 240, 80 + 354), "Kopf zu klein"},
        {"head 37 mm", Face(40, 220, 40 + 437), "Kopf zu groß"},
        {"crown 1 mm below the edge", Face(12, 200, 12 + 401), "zu wenig Platz über dem Kopf"},
        {"crown cut off", Face(-20, 180, -20 + 401), "zu wenig Platz über dem Kopf"},
        {"chin below the frame", Face(140, 330, 140 + 401), "Kinn abgeschnitten"},
        {"eyes 3 mm off centre", Face(47, 230, 448, 0, 206.5 + 36), "Kopf nicht mittig"},
        {"head tilted", Face(47, 230, 448, -4.2), "Kopf geneigt"},
        {"small and high", Face(5, 150, 5 + 354), "Kopf zu klein, zu wenig Platz über dem Kopf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CropChecks checks = CheckPassportCrop(kFrame, c.face);
        EXPECT_FALSE(checks.passes);
        EXPECT_EQ(checks.verdict, c.verdict);
    }
}

TEST(CropChecks, NamePoseEyesMouthAndWhatIsNotSure)
{
    const struct {
        const char* what;
        void (*change)(FaceFeatures&);
        const char* verdict;
        const char* pane;  // the pane's text, where the case has one
    } cases[] = {
        {"turned 5 degrees", [](FaceFeatures& f) { f.yaw = -5.4; }, "Passt", ""},
        {"turned 6 degrees", [](FaceFeatures& f) { f.yaw = -5.6; }, "Kopf gedreht",
         "Kopf gedreht: 6°"},
        {"looking up", [](FaceFeatures& f) { f.pitch = 7.2; }, "Kopf geneigt",
         "Kopf geneigt: 7° nach oben"},
        {"looking down", [](FaceFeatures& f) { f.pitch = -6; }, "Kopf geneigt",
         "Kopf geneigt: 6° nach unten"},
        {"tilted both ways", [](FaceFeatures& f) { f.pitch = -6, f.roll = 3; }, "Kopf geneigt",
         "Kopf geneigt: 6° nach unten"},
        {"eyes closed", [](FaceFeatures& f) { f.eyesOpen = false; }, "Augen geschlossen",
         "Augen geschlossen"},
        {"mouth open", [](FaceFeatures& f) { f.mouthOpen = true; }, "Mund geöffnet",
         "Mund geöffnet"},
        {"chin unsure", [](FaceFeatures& f) { f.chinSure = false; }, "Bitte prüfen: Kinn", ""},
        {"crown unsure", [](FaceFeatures& f) { f.crownSure = false; }, "Bitte prüfen: Scheitel",
         ""},
        {"both unsure", [](FaceFeatures& f) { f.chinSure = f.crownSure = false; },
         "Bitte prüfen: Kinn, Scheitel", ""},
        {"turned, eyes closed and unsure",
         [](FaceFeatures& f) { f.yaw = 9, f.eyesOpen = false, f.crownSure = false; },
         "Kopf gedreht, Augen geschlossen, Bitte prüfen: Scheitel",
         "Kopf gedreht: 9°Augen geschlossen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FaceFeatures face = Face(47, 230, 448);
        c.change(face);
        const CropChecks checks = CheckPassportCrop(kFrame, face);
        EXPECT_EQ(checks.verdict, c.verdict);
        EXPECT_EQ(checks.passes, std::string(c.verdict) == "Passt");
        const std::string panes =
            checks.yawText + checks.pitchText + checks.eyesClosedText + checks.mouthText;
        EXPECT_EQ(panes, c.pane);
    }
}

TEST(CropChecks, WithoutTheModelsSayThatFaceFindingIsOff)
{
    FaceFeatures off;
    off.unavailable = true;
    const CropChecks checks = CheckPassportCrop(kFrame, off);
    EXPECT_FALSE(checks.faceFound);
    EXPECT_FALSE(checks.passes);
    EXPECT_EQ(checks.faceText, "Gesichtserkennung nicht verfügbar");
    EXPECT_EQ(checks.headText, "");
}

TEST(CropChecks, ReportsTheRollAboveTwoDegrees)
{
    const struct {
        double roll;
        const char* text;
    } cases[] = {{0.0, ""},
                 {2.4, ""},
                 {-2.49, ""},
                 {2.5, "Kopf geneigt: 3°"},
                 {-4.2, "Kopf geneigt: 4°"},
                 {19.6, "Kopf geneigt: 20°"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roll);
        EXPECT_EQ(CheckPassportCrop(kFrame, Face(47, 230, 448, c.roll)).rollText, c.text);
    }
}

TEST(CropChecks, WithoutAFaceSayThatNoneWasFound)
{
    FaceFeatures none = Face(47, 230, 448);
    none.found = false;
    for (const CropChecks& checks :
         {CheckPassportCrop(kFrame, none), CheckPassportCrop(CropRect{}, Face(47, 230, 448))}) {
        EXPECT_FALSE(checks.faceFound);
        EXPECT_FALSE(checks.passes);
        EXPECT_EQ(checks.faceText, "kein Gesicht gefunden");
        EXPECT_EQ(checks.verdict, "kein Gesicht gefunden");
        EXPECT_EQ(checks.headText, "");
    }
}

TEST(CropChecks, TextsIgnoreTheProcessLocale)
{
    const char* before = std::setlocale(LC_ALL, nullptr);
    const std::string saved = before ? before : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_ALL, "en_US.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 or en_US.UTF-8 locale installed";
    const CropChecks checks = CheckPassportCrop(kFrame, Face(47, 230, 47 + 458));  // 38.8 mm
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(checks.headText, "Kopfhöhe: 38,8 mm");
}

}  // namespace
}  // namespace kivrano
