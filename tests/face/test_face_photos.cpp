// Face finding on real photos made into the awkward cases at test time (ImageMagick, exiftool):
// two faces, no face, a head cut by the top edge, a photo stored turned with EXIF orientation 6,
// damaged files and a missing detector model; and kivrano-tool face on them.
#include "face/face.h"
#include "face/face_checks.h"
#include "face/face_crop.h"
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
            GTEST_SKIP()
                << "face corpus not found (../shared/corpora/faces or /work/shared/corpora/faces)";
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
    EXPECT_NEAR(photo.face.chin.y, truth.chinY * k + 100, 0.08 * (truth.chinY - truth.leftEyeY) * k);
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

TEST_F(FacePhotos, WithoutTheDetectorModelNoFaceIsFound)
{
    ::setenv("KIVRANO_FACE_MODELS", (temp_ / "no-models").c_str(), 1);
    const std::string folder = FaceModelFolder();
    const PhotoFace photo = FindFaceInPhoto(Corpus("london_024.jpg"));
    ::unsetenv("KIVRANO_FACE_MODELS");
    EXPECT_EQ(folder, "");
    EXPECT_TRUE(photo.loaded);
    EXPECT_FALSE(photo.face.found);
    EXPECT_NE(FaceModelFolder(), "") << "the installed model is found again";
}

TEST_F(FacePhotos, ToolPrintsTheFaceAndTheCrop)
{
    const PhotoFace photo = FindFaceInPhoto(Corpus("london_024.jpg"));
    const CropRect crop = PassportCropFor(photo.width, photo.height, photo.face).crop;
    const auto run =
        RunCommand(std::string(KIVRANO_TOOL) + " face " + Corpus("london_024.jpg") + " --mode eu");
    ASSERT_EQ(run.exitCode, 0);
    const std::string expectedCrop = "crop: " + std::to_string(crop.left) + "," +
                                     std::to_string(crop.top) + "," + std::to_string(crop.right) +
                                     "," + std::to_string(crop.bottom) + "\n";
    EXPECT_EQ(run.output.rfind("face: found\neyes: ", 0), 0u) << run.output;
    for (const char* line : {"\nchin: ", "\ncrown: ", "\nroll: ", "\nhead: 34.0\n",
                             "\neyes-from-top: ", "\nverdict: Passt\n"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << " in\n" << run.output;
    EXPECT_NE(run.output.find(expectedCrop), std::string::npos) << run.output;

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
