// Face finding on real photos made into the awkward cases at test time (ImageMagick, exiftool):
// two faces, no face, a head cut by the top edge, a photo stored turned with EXIF orientation 6,
// damaged files and a missing detector model; and kivrano-tool face on them.
#include "app/core/passport_checks.h"
#include "app/core/passport_crop.h"
#include "face/models/learned_model.h"
#include "face/search/face.h"
#include "tests/face/face_corpus.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace kivrano {
namespace {

using test::AnnotatedFace;
using test::RunCommand;
using test::TempFolder;

class FacePhotos : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto folder = test::FaceCorpusFolder();
        if (!folder)
            GTEST_SKIP() << test::kNoFaceCorpus;
        if (RunCommand("command -v convert exiftool >/dev/null 2>&1").exitCode != 0)
            GTEST_SKIP() << "ImageMagick and exiftool are needed (tools/setup --test)";
        corpus_ = *folder;
        for (const AnnotatedFace& face : test::ReadAnnotations(corpus_))
            truths_[face.file] = face;
    }
    std::string Corpus(const std::string& name) const { return (corpus_ / name).string(); }
    // Runs an ImageMagick or exiftool command line and fails the test when it fails.
    void Make(const std::string& command)
    {
        ASSERT_EQ(RunCommand(command + " 2>&1").exitCode, 0) << command;
    }
    // Both eyes within 10 % of the inter-eye distance of where the annotation puts them.
    void ExpectEyesOf(const FaceFeatures& face, const AnnotatedFace& truth, double dx = 0,
                      double dy = 0)
    {
        ASSERT_TRUE(face.found);
        const double eyeDistance =
            std::hypot(truth.rightEyeX - truth.leftEyeX, truth.rightEyeY - truth.leftEyeY);
        EXPECT_LT(
            std::hypot(face.leftEye.x - truth.leftEyeX - dx, face.leftEye.y - truth.leftEyeY - dy),
            0.1 * eyeDistance);
        EXPECT_LT(std::hypot(face.rightEye.x - truth.rightEyeX - dx,
                             face.rightEye.y - truth.rightEyeY - dy),
                  0.1 * eyeDistance);
    }

    std::filesystem::path corpus_;
    std::map<std::string, AnnotatedFace> truths_;
    TempFolder temp_;
};

TEST_F(FacePhotos, TheLargerOfTwoFacesWins)
{
    // london_024 beside london_061 at half size; the pair shares the height of the first.
    const std::string pair = temp_ / "two.jpg";
    Make("convert " + Corpus("london_061.jpg") + " -resize 50% " + Corpus("london_024.jpg") +
         " -background '#c0c0c0' -gravity center +append " + pair);
    const PhotoFace photo = FindFaceInPhoto(pair);
    ASSERT_TRUE(photo.loaded);
    EXPECT_EQ(photo.width, 512 + 1024);
    ExpectEyesOf(photo.face, truths_.at("london_024.jpg"), 512, 0);
}

TEST_F(FacePhotos, APhotoWithoutAFaceGetsTheCentredCrop)
{
    const std::string plain = temp_ / "plain.jpg";
    Make("convert -size 1200x900 -seed 7 plasma:grey70-grey40 -blur 0x8 " + plain);
    const PhotoFace photo = FindFaceInPhoto(plain);
    ASSERT_TRUE(photo.loaded);
    EXPECT_FALSE(photo.face.found);
    const PassportCrop crop = PassportCropFor(photo.width, photo.height, photo.face);
    EXPECT_FALSE(crop.byFace);
    EXPECT_EQ(crop.crop, CentredCrop(1200, 900));
    const CropChecks checks = CheckPassportCrop(crop.crop, photo.face);
    EXPECT_EQ(checks.faceText, "kein Gesicht gefunden");
    EXPECT_EQ(checks.verdict, "kein Gesicht gefunden");
}

TEST_F(FacePhotos, AHeadAtTheTopEdgeKeepsTheCropInsideAndMissesHeadRoom)
{
    // canada_003f with its top 100 rows cut away: the crown (annotated at y 80) is outside.
    const std::string cut = temp_ / "cut.jpg";
    Make("convert " + Corpus("canada_003f.jpg") + " -crop 768x924+0+100 +repage " + cut);
    const PhotoFace photo = FindFaceInPhoto(cut);
    ASSERT_TRUE(photo.loaded);
    ExpectEyesOf(photo.face, truths_.at("canada_003f.jpg"), 0, -100);
    EXPECT_LT(photo.face.crown.y, 5);
    const PassportCrop crop = PassportCropFor(photo.width, photo.height, photo.face);
    EXPECT_TRUE(crop.byFace);
    EXPECT_TRUE(crop.moved);
    EXPECT_EQ(crop.crop.top, 0);
    EXPECT_LE(crop.crop.bottom, photo.height);
    EXPECT_GE(crop.crop.left, 0);
    EXPECT_LE(crop.crop.right, photo.width);
    const CropChecks checks = CheckPassportCrop(crop.crop, photo.face);
    EXPECT_FALSE(checks.passes);
    EXPECT_NE(checks.verdict.find("zu wenig Platz über dem Kopf"), std::string::npos)
        << checks.verdict;
}

TEST_F(FacePhotos, APhotoStoredTurnedIsReadUpright)
{
    // The pixels turned counter-clockwise, with orientation 6 (turn clockwise to show).
    const std::string turned = temp_ / "turned.jpg";
    Make("convert " + Corpus("london_024.jpg") + " -rotate -90 " + turned);
    Make("exiftool -q -overwrite_original -n -Orientation=6 " + turned);
    const PhotoFace photo = FindFaceInPhoto(turned);
    ASSERT_TRUE(photo.loaded);
    EXPECT_EQ(photo.width, 1024);
    EXPECT_EQ(photo.height, 1024);
    ExpectEyesOf(photo.face, truths_.at("london_024.jpg"));
    EXPECT_LT(std::abs(photo.face.roll), 5);
}

TEST_F(FacePhotos, TheSmallestFaceFoundInA12MegapixelPhotoIsPlacedWell)
{
    // london_024 at 2800 pixels in a 4000 x 3000 frame, near the smallest face the detector
    // finds there: the 1/8 decode of the search still places its eyes and chin.
    const std::string photoPath = temp_ / "small-face.jpg";
    Make("convert -size 4000x3000 xc:'#c8c8c8' \\( " + Corpus("london_024.jpg") +
         " -resize 2800x2800 \\) -geometry +600+100 -composite -quality 92 " + photoPath);
    const PhotoFace photo = FindFaceInPhoto(photoPath);
    ASSERT_EQ(photo.width, 4000);
    const AnnotatedFace truth = truths_.at("london_024.jpg");
    const double k = 2800.0 / 1024;
    AnnotatedFace placed = truth;
    placed.leftEyeX = truth.leftEyeX * k + 600;
    placed.leftEyeY = truth.leftEyeY * k + 100;
    placed.rightEyeX = truth.rightEyeX * k + 600;
    placed.rightEyeY = truth.rightEyeY * k + 100;
    ExpectEyesOf(photo.face, placed);
    EXPECT_NEAR(photo.face.chin.y, truth.chinY * k + 100,
                0.08 * (truth.chinY - truth.leftEyeY) * k);
}

TEST_F(FacePhotos, DamagedFilesGiveNoFaceAndNoCrash)
{
    const std::string whole = test::ReadBytes(Corpus("london_024.jpg"));
    test::WriteBytes(temp_ / "half.jpg", whole.substr(0, whole.size() / 2));
    test::WriteBytes(temp_ / "empty.jpg", "");
    test::WriteBytes(temp_ / "text.jpg", "not a picture at all");
    for (const std::string name : {"empty.jpg", "text.jpg", "missing.jpg"}) {
        SCOPED_TRACE(name);
        const PhotoFace photo = FindFaceInPhoto(temp_ / name);
        EXPECT_FALSE(photo.loaded);
        EXPECT_FALSE(photo.face.found);
    }
    const PhotoFace half = FindFaceInPhoto(temp_ / "half.jpg");  // may still show the eyes
    if (half.face.found) {
        EXPECT_LE(PassportCropFor(half.width, half.height, half.face).crop.right, half.width);
    }
    EXPECT_FALSE(FindFaceInPhoto(Corpus("london_024.jpg"), 4).loaded);
    EXPECT_FALSE(FindFaceInPhoto(Corpus("london_024.jpg"), -1).loaded);
}

TEST_F(FacePhotos, AMissingOrDamagedModelSaysSoAndGivesTheCentredCrop)
{
    ASSERT_TRUE(FaceFindingAvailable());
    const std::filesystem::path models = ModelFolder();
    const std::string detector = std::string(ModelInfo(LearnedModel::FaceDetection).file);
    const std::string landmarks = std::string(ModelInfo(LearnedModel::FaceLandmarks).file);
    const std::string detectorBytes = test::ReadBytes(models / detector);
    const std::string landmarkBytes = test::ReadBytes(models / landmarks);
    ASSERT_FALSE(landmarkBytes.empty());
    // A folder without the models, one with the landmark model cut in half, one with both
    // models empty, one with the detector's bytes in the landmark model's file.
    std::filesystem::create_directories(temp_ / "half");
    test::WriteBytes(temp_ / ("half/" + detector), detectorBytes);
    test::WriteBytes(temp_ / ("half/" + landmarks),
                     landmarkBytes.substr(0, landmarkBytes.size() / 2));
    std::filesystem::create_directories(temp_ / "empty");
    test::WriteBytes(temp_ / ("empty/" + detector), "");
    test::WriteBytes(temp_ / ("empty/" + landmarks), "");
    std::filesystem::create_directories(temp_ / "swapped");
    test::WriteBytes(temp_ / ("swapped/" + detector), detectorBytes);
    test::WriteBytes(temp_ / ("swapped/" + landmarks), detectorBytes);
    for (const char* folder : {"none", "half", "empty", "swapped"}) {
        SCOPED_TRACE(folder);
        SetModelFolder(temp_ / folder);
        const bool available = FaceFindingAvailable();
        const std::string shownFolder = FaceModelFolder();
        const PhotoFace photo = FindFaceInPhoto(Corpus("london_024.jpg"));
        SetModelFolder("");
        EXPECT_FALSE(available);
        EXPECT_EQ(shownFolder, "");
        EXPECT_TRUE(photo.loaded);
        EXPECT_FALSE(photo.face.found);
        EXPECT_TRUE(photo.face.unavailable);
        const PassportCrop crop = PassportCropFor(photo.width, photo.height, photo.face);
        EXPECT_FALSE(crop.byFace);
        EXPECT_EQ(crop.crop, CentredCrop(photo.width, photo.height));
        const CropChecks checks = CheckPassportCrop(crop.crop, photo.face);
        EXPECT_FALSE(checks.faceFound);
        EXPECT_EQ(checks.faceText, "Gesichtserkennung nicht verfügbar");
        EXPECT_EQ(checks.headText, "");
    }
    EXPECT_TRUE(FindFaceInPhoto(Corpus("london_024.jpg")).face.found)
        << "the installed models are found again";

    // kivrano-tool says it once, as the verdict, and gives the centred crop.
    const auto run = RunCommand("KIVRANO_MODELS=" + (temp_ / "none") + " " + KIVRANO_TOOL +
                                " face " + Corpus("london_024.jpg"));
    EXPECT_EQ(run.exitCode, 0);
    const CropRect centred = CentredCrop(1024, 1024);
    EXPECT_EQ(run.output, "face: none\ncrop: " + std::to_string(centred.left) + ",0," +
                              std::to_string(centred.right) +
                              ",1024\nverdict: Gesichtserkennung nicht verfügbar\n");
}

TEST_F(FacePhotos, ThePoseFollowsAPhotoTurnedAndMirrored)
{
    // london_024 turned 10 degrees clockwise, and mirrored: the roll follows the turn, the yaw
    // changes its sign in the mirror, the rest stays.
    const std::string name = "london_024.jpg";
    const std::string turned = temp_ / "turned.jpg";
    const std::string mirrored = temp_ / "mirrored.jpg";
    Make("convert " + Corpus(name) + " -background '#c0c0c0' -rotate 10 " + turned);
    Make("convert " + Corpus(name) + " -flop " + mirrored);
    const FaceFeatures upright = FindFaceInPhoto(Corpus(name)).face;
    const FaceFeatures right = FindFaceInPhoto(turned).face;
    const FaceFeatures mirror = FindFaceInPhoto(mirrored).face;
    ASSERT_TRUE(upright.found && right.found && mirror.found);
    EXPECT_NEAR(right.roll - upright.roll, 10, 1.0);
    EXPECT_NEAR(right.yaw, upright.yaw, 2.0);
    EXPECT_NEAR(right.pitch, upright.pitch, 2.0);
    EXPECT_NEAR(mirror.roll, -upright.roll, 1.0);
    EXPECT_NEAR(mirror.yaw, -upright.yaw, 1.0);
    EXPECT_NEAR(mirror.pitch, upright.pitch, 1.5);
    const CropChecks checks = CheckPassportCrop(PassportCropFor(1024, 1024, upright).crop, upright);
    EXPECT_EQ(checks.rollText, "");
    EXPECT_EQ(checks.yawText, "");
    EXPECT_EQ(checks.pitchText, "");
    const CropChecks tilted = CheckPassportCrop(PassportCropFor(1024, 1024, right).crop, right);
    EXPECT_EQ(tilted.rollText,
              "Kopf geneigt: " + std::to_string(std::lround(std::abs(right.roll))) + "°");
}

TEST_F(FacePhotos, EyesPaintedOverAreClosedAndAMouthPaintedOpenIsOpen)
{
    const std::string name = "london_024.jpg";
    const AnnotatedFace& t = truths_.at(name);
    const double eyes = std::hypot(t.rightEyeX - t.leftEyeX, t.rightEyeY - t.leftEyeY);
    const auto at = [](double v) { return std::to_string(int(std::lround(v))); };
    // The skin colour of the cheek below the left eye.
    const auto skin = RunCommand("convert " + Corpus(name) + " -format '%[pixel:p{" +
                                 at(t.leftEyeX) + "," + at(t.leftEyeY + 0.45 * eyes) + "}]' info:");
    ASSERT_EQ(skin.exitCode, 0);
    const auto ellipse = [&](double x, double y, double rx, double ry) {
        return " -draw 'ellipse " + at(x) + "," + at(y) + " " + at(rx) + "," + at(ry) + " 0,360'";
    };
    const std::string closed = temp_ / "eyes-closed.jpg";
    Make("convert " + Corpus(name) + " -fill '" + skin.output + "'" +
         ellipse(t.leftEyeX, t.leftEyeY, 0.32 * eyes, 0.14 * eyes) +
         ellipse(t.rightEyeX, t.rightEyeY, 0.32 * eyes, 0.14 * eyes) + " " + closed);
    // A dark open mouth between the lips, about two thirds of the way from the eyes to the chin.
    const double mouthX = (t.leftEyeX + t.rightEyeX) / 2 * 0.36 + t.chinX * 0.64;
    const double mouthY = (t.leftEyeY + t.rightEyeY) / 2 * 0.36 + t.chinY * 0.64;
    const std::string open = temp_ / "mouth-open.jpg";
    Make("convert " + Corpus(name) + " -fill '#2a1414'" +
         ellipse(mouthX, mouthY, 0.30 * eyes, 0.14 * eyes) + " " + open);

    const FaceFeatures plain = FindFaceInPhoto(Corpus(name)).face;
    const FaceFeatures shut = FindFaceInPhoto(closed).face;
    const FaceFeatures gaping = FindFaceInPhoto(open).face;
    ASSERT_TRUE(plain.found && shut.found && gaping.found);
    EXPECT_TRUE(plain.eyesOpen) << plain.eyeOpening;
    EXPECT_FALSE(plain.mouthOpen) << plain.mouthOpening;
    EXPECT_FALSE(shut.eyesOpen) << shut.eyeOpening;
    EXPECT_FALSE(shut.mouthOpen) << shut.mouthOpening;
    EXPECT_TRUE(gaping.eyesOpen) << gaping.eyeOpening;
    EXPECT_TRUE(gaping.mouthOpen) << gaping.mouthOpening;
    const CropChecks shutChecks = CheckPassportCrop(PassportCropFor(1024, 1024, shut).crop, shut);
    EXPECT_EQ(shutChecks.eyesClosedText, "Augen geschlossen");
    EXPECT_FALSE(shutChecks.passes);
    EXPECT_NE(shutChecks.verdict.find("Augen geschlossen"), std::string::npos);
    const CropChecks openChecks =
        CheckPassportCrop(PassportCropFor(1024, 1024, gaping).crop, gaping);
    EXPECT_EQ(openChecks.mouthText, "Mund geöffnet");
    EXPECT_NE(openChecks.verdict.find("Mund geöffnet"), std::string::npos);
}

TEST_F(FacePhotos, ToolPrintsTheFaceAndTheCrop)
{
    const PhotoFace photo = FindFaceInPhoto(Corpus("london_021.jpg"));
    const CropRect crop = PassportCropFor(photo.width, photo.height, photo.face).crop;
    const auto run =
        RunCommand(std::string(KIVRANO_TOOL) + " face " + Corpus("london_021.jpg") + " --mode eu");
    ASSERT_EQ(run.exitCode, 0);
    const std::string expectedCrop = "crop: " + std::to_string(crop.left) + "," +
                                     std::to_string(crop.top) + "," + std::to_string(crop.right) +
                                     "," + std::to_string(crop.bottom) + "\n";
    EXPECT_EQ(run.output.rfind("face: found\neyes: ", 0), 0u) << run.output;
    for (const char* line :
         {"\nchin: ", "\ncrown: ", "\nroll: ", "\nyaw: ", "\npitch: ", "\neyes-open: yes 0.",
          "\nmouth-open: no 0.", "\nconfidence: 1.00\n", "\nchin-sure: yes\n",
          "\ncrown-sure: yes\n", "\nhead: 34.0\n", "\neyes-from-top: ", "\nverdict: Passt\n"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << " in\n" << run.output;
    EXPECT_NE(run.output.find(expectedCrop), std::string::npos) << run.output;

    // Hair piled high: the crown under it is only estimated, and the verdict says so.
    const auto piled = RunCommand(std::string(KIVRANO_TOOL) + " face " + Corpus("london_001.jpg"));
    EXPECT_NE(piled.output.find("\ncrown-sure: no\n"), std::string::npos) << piled.output;
    EXPECT_NE(piled.output.find("Bitte prüfen: Scheitel\n"), std::string::npos) << piled.output;

    const std::string plain = temp_ / "plain.jpg";
    Make("convert -size 600x400 xc:'#b0b0b0' " + plain);
    EXPECT_EQ(RunCommand(std::string(KIVRANO_TOOL) + " face " + plain + " --mode private").output,
              "face: none\ncrop: 144,0,455,400\nverdict: kein Gesicht gefunden\n");

    const struct {
        std::string args;
        int exitCode;
    } failures[] = {{" face " + (temp_ / "missing.jpg"), 1},
                    {" face", 2},
                    {" face " + plain + " --mode us", 2},
                    {" face " + plain + " " + plain, 2}};
    for (const auto& f : failures)
        EXPECT_EQ(RunCommand(std::string(KIVRANO_TOOL) + f.args + " 2>/dev/null").exitCode,
                  f.exitCode)
            << f.args;
}

}  // namespace
}  // namespace kivrano
