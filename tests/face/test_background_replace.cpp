// Background replacement: the matte's refinement (unmixing on plain backgrounds, the guided
// filter on busy ones), compositing onto white and light grey, and the measured goals on studio
// photos of the face corpus: the background on the colour, the face unchanged, and the same photo
// on a busy texture close to its plain result. With KIVRANO_BACKGROUND_DEBUG set to a folder, the
// goal cases write their results there (plain, busy input, busy result) for looking at them.
#include "face/background/background.h"
#include "face/background/matte_steps.h"
#include "face/models/learned_model.h"
#include "image/picture.h"
#include "tests/face/background_goals.h"
#include "tests/face/face_corpus.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace kivrano {
namespace {

using test::BackgroundGoals;
using test::Replace;
using test::Replaced;
using test::ReplaceBackground;

// ---- compositing on a drawn fixture ----

// A 200 x 160 grey "wall" (200, 190, 180) with a dark disc of radius 50 at (100, 90), and the
// probability map of the disc at 64 x 64.
void DiscFixture(CPicture& picture, std::vector<float>& probability)
{
    picture.CreateBlank(200, 160, 0xB4BEC8);  // 0x00BBGGRR: red 200, green 190, blue 180
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            if (std::hypot(x - 100, y - 90) <= 50)
                picture.SetPixel(x, y, 0x203040);
    probability.assign(64 * 64, 0.f);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            probability[y * 64 + x] =
                std::hypot((x + 0.5) * 200 / 64 - 100, (y + 0.5) * 160 / 64 - 90) <= 50 ? 1.f : 0.f;
}

TEST(BackgroundReplace, PersonKeptAndWallTakesEitherColour)
{
    CPicture photo;
    std::vector<float> probability;
    DiscFixture(photo, probability);
    for (const BackgroundColour colour : {BackgroundColour::kWhite, BackgroundColour::kGrey}) {
        SCOPED_TRACE(BackgroundColourName(colour));
        PersonMatte matte;
        ASSERT_TRUE(RefinePersonMatte(photo, probability, 64, 64, matte));
        EXPECT_TRUE(matte.plain);
        CPicture result;
        result.CopyFrom(photo);
        ASSERT_EQ(CompositeOnColour(result, matte, BackgroundColourValue(colour)), 0);
        EXPECT_EQ(result.GetPixel(100, 90), 0x203040u);  // inside the disc
        EXPECT_EQ(result.GetPixel(70, 90), 0x203040u);
        EXPECT_EQ(result.GetPixel(3, 3), BackgroundColourValue(colour));
        EXPECT_EQ(result.GetPixel(196, 150), BackgroundColourValue(colour));
        EXPECT_EQ(result.GetPixel(100, 30), BackgroundColourValue(colour));  // 10 px above it
    }
    EXPECT_EQ(BackgroundColourValue(BackgroundColour::kGrey), 0xE6E6E6u);
    EXPECT_EQ(BackgroundColourName(BackgroundColour::kWhite), "weiß");
    EXPECT_EQ(BackgroundColourName(BackgroundColour::kGrey), "hellgrau");
}

// Plain or busy: a 320 x 256 picture of a dark disc (the person, radius 70 at 160, 150, with its
// probability map at 64 x 64) on a wall drawn by `wall`, which gets x, y and the pixel.
template <typename Wall>
void WallFixture(CPicture& picture, std::vector<float>& probability, Wall wall)
{
    const int width = 320, height = 256;
    const auto inDisc = [](double x, double y) { return std::hypot(x - 160, y - 150) <= 70; };
    picture.CreateBlank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.PixelAddress(x, y);
            if (inDisc(x, y)) {
                p[0] = 40, p[1] = 60, p[2] = 110;  // auburn hair
                continue;
            }
            wall(x, y, p);
        }
    probability.assign(64 * 64, 0.f);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            probability[y * 64 + x] =
                inDisc((x + 0.5) * width / 64, (y + 0.5) * height / 64) ? 1.f : 0.f;
}

// A wall shading from lilac at the top left to white at the bottom right.
void Shaded(int x, int y, std::uint8_t* p)
{
    const double t = (x + y) / 576.0;
    p[0] = std::uint8_t(225 + 30 * t), p[1] = std::uint8_t(200 + 55 * t),
    p[2] = std::uint8_t(220 + 35 * t);
}

// The shaded wall with strands of hair in front of it: thin waves over the whole wall, each pixel
// a mix of the wall and the hair (covering 30 .. 100 %).
void ShadedWithStrands(int x, int y, std::uint8_t* p)
{
    Shaded(x, y, p);
    const double wave = y - 14 * std::sin(x / 9.0) - 3 * std::sin(x / 2.3 + y / 5.0);
    const double phase = std::fmod(wave + 1000, 17.0);
    if (phase > 2)
        return;
    const double cover = 1 - 0.35 * phase;
    const int hair[3] = {40, 60, 110};
    for (int k = 0; k < 3; ++k)
        p[k] = std::uint8_t(std::lround(p[k] * (1 - cover) + hair[k] * cover));
}

TEST(BackgroundReplace, ShadedWallWithStrandsIsPlainTextureAndObjectsAreBusy)
{
    CPicture texture;
    test::BusyTexture(texture, 320, 256, 7);
    const struct {
        const char* name;
        std::function<void(int, int, std::uint8_t*)> wall;
        bool plain;
    } cases[] = {
        {"shaded wall", Shaded, true},
        {"strands of hair in front of it", ShadedWithStrands, true},
        {"green posters on it",
         [](int x, int y, std::uint8_t* p) {
             Shaded(x, y, p);
             if ((x / 40 + y / 40) % 3 == 0)
                 p[0] = 60, p[1] = 170, p[2] = 50;
         },
         false},
        {"shelves",
         [&texture](int x, int y, std::uint8_t* p) {
             std::memcpy(p, texture.PixelAddress(x, y), 3);
         },
         false},
    };
    for (const auto& wall : cases) {
        SCOPED_TRACE(wall.name);
        CPicture photo;
        std::vector<float> probability;
        WallFixture(photo, probability, wall.wall);
        PersonMatte matte;
        ASSERT_TRUE(RefinePersonMatte(photo, probability, 64, 64, matte));
        EXPECT_EQ(matte.plain, wall.plain) << "residual " << matte.residual;
    }
}

TEST(BackgroundReplace, MatteOfAnotherSizeIsScaledOverThePicture)
{
    CPicture photo;
    std::vector<float> probability;
    DiscFixture(photo, probability);
    PersonMatte matte;
    ASSERT_TRUE(RefinePersonMatte(photo, probability, 64, 64, matte, 100));
    EXPECT_EQ(matte.width, 100);
    EXPECT_EQ(matte.height, 80);
    CPicture big;
    big.CopyFrom(photo);
    ASSERT_EQ(big.Fit(400, 320, false, false, true), 0);
    ASSERT_EQ(CompositeOnColour(big, matte, 0xFFFFFF), 0);
    EXPECT_EQ(big.GetPixel(200, 180), 0x203040u);
    EXPECT_EQ(big.GetPixel(10, 10), 0xFFFFFFu);
    CPicture alpha;
    ASSERT_EQ(MatteAlphaPicture(matte, 400, 320, alpha), 0);
    EXPECT_EQ(alpha.GetPixel(200, 180), 0xFFFFFFu);
    EXPECT_EQ(alpha.GetPixel(10, 10), 0u);
}

TEST(BackgroundReplace, NothingToWorkOnLeavesThePicture)
{
    CPicture photo;
    std::vector<float> probability;
    DiscFixture(photo, probability);
    PersonMatte matte;
    CPicture empty;
    EXPECT_FALSE(RefinePersonMatte(empty, probability, 64, 64, matte));
    EXPECT_FALSE(RefinePersonMatte(photo, {}, 64, 64, matte));
    EXPECT_FALSE(RefinePersonMatte(photo, probability, 65, 64, matte));  // map too short
    // No person: a map without any pixel above one half.
    EXPECT_FALSE(RefinePersonMatte(photo, std::vector<float>(64 * 64, 0.3f), 64, 64, matte));
    EXPECT_TRUE(matte.IsEmpty());
    CPicture copy;
    copy.CopyFrom(photo);
    EXPECT_EQ(CompositeOnColour(copy, matte, 0xFFFFFF), 1);
    EXPECT_EQ(copy.GetPixel(3, 3), photo.GetPixel(3, 3));
    EXPECT_EQ(MatteAlphaPicture(matte, 10, 10, copy), 1);
}

TEST(BackgroundReplace, WithoutTheModelThePhotoStays)
{
    CPicture photo;
    std::vector<float> probability;
    DiscFixture(photo, probability);
    test::TempFolder empty;
    SetModelFolder(empty.Path());
    EXPECT_FALSE(PersonSegmentationAvailable());
    CPicture copy;
    copy.CopyFrom(photo);
    EXPECT_EQ(ReplaceBackground(copy, BackgroundColour::kWhite), 1);
    int size = 0;
    EXPECT_FALSE(PersonProbability(photo, probability, size));
    SetModelFolder("");
    EXPECT_EQ(copy.GetPixel(3, 3), photo.GetPixel(3, 3));
    EXPECT_EQ(copy.GetPixel(100, 90), photo.GetPixel(100, 90));
    EXPECT_TRUE(PersonSegmentationAvailable());  // beside the test program
}

// A result replaced within `region` against the photo outside it (pixels changed there) and
// against a reference result inside it (mean difference, levels over the three channels).
struct RegionComparison {
    long outsideChanged = 0;
    double insideMean = 0;
};

RegionComparison CompareRegion(const CPicture& result, const CPicture& photo,
                               const CPicture& reference, const CropRect& region)
{
    RegionComparison compared;
    long inside = 0;
    double difference = 0;
    for (int y = 0; y < photo.Height(); ++y)
        for (int x = 0; x < photo.Width(); ++x) {
            const std::uint32_t got = result.GetPixel(x, y);
            if (x < region.left || x >= region.right || y < region.top || y >= region.bottom) {
                compared.outsideChanged += got != photo.GetPixel(x, y);
                continue;
            }
            const std::uint32_t want = reference.GetPixel(x, y);
            for (int k : {0, 8, 16})
                difference += std::abs(int((got >> k) & 0xFF) - int((want >> k) & 0xFF));
            ++inside;
        }
    compared.insideMean = inside > 0 ? difference / (3.0 * inside) : 0;
    return compared;
}

// Printing replaces within the crop: the matte is made from the crop and a margin only, so the
// pixels outside the crop stay, and inside it the result is close to the whole photo's.
TEST(BackgroundReplace, WithinARegionTheRestStaysAndTheCropMatchesTheWholePhoto)
{
    const auto corpus = test::FaceCorpusFolder();
    if (!corpus)
        GTEST_SKIP() << "face corpus not found";
    CPicture photo;
    ASSERT_EQ(photo.Load((*corpus / "london_002.jpg").string()), 0);
    // Regions whose margin fits in the photo and ones at its borders (the area is then trimmed
    // on the other side, or not at all).
    const CropRect centred = CentredCrop(photo.Width(), photo.Height());
    const CropRect regions[] = {
        {centred.left + 60, centred.top + 40, centred.right - 60, centred.bottom - 90},
        centred,
        {0, 0, photo.Width(), photo.Height() - 7},
    };
    CPicture whole;
    whole.CopyFrom(photo);
    ASSERT_EQ(ReplaceBackground(whole, BackgroundColour::kWhite, nullptr, 512), 0);
    for (const CropRect& region : regions) {
        SCOPED_TRACE(std::to_string(region.left) + "," + std::to_string(region.top) + " " +
                     std::to_string(region.Width()) + "x" + std::to_string(region.Height()));
        CPicture result;
        result.CopyFrom(photo);
        ASSERT_EQ(ReplaceBackground(result, BackgroundColour::kWhite, &region, 512), 0);
        const RegionComparison compared = CompareRegion(result, photo, whole, region);
        EXPECT_EQ(compared.outsideChanged, 0);
        EXPECT_LE(compared.insideMean, 1.5);
        EXPECT_EQ(result.GetPixel(region.left + 5, region.top + 5), 0xFFFFFFu);  // the wall
        EXPECT_EQ(
            result.GetPixel((region.left + region.right) / 2, region.top + region.Height() / 2),
            photo.GetPixel((region.left + region.right) / 2, region.top + region.Height() / 2));
    }
}

// Printing makes the matte from a copy decoded reduced while the full photo decodes: composited
// onto the full photo it gives nearly what the photo's own matte gives, for a working size that
// is the copy's (8), a whole multiple of it (4 by 2) and neither (4 for 5); the pixels outside
// the region stay. A copy of another size, or a photo of another size, is refused.
TEST(BackgroundReplace, AMatteFromAReducedCopyServesTheFullPhoto)
{
    const auto corpus = test::FaceCorpusFolder();
    if (!corpus)
        GTEST_SKIP() << "face corpus not found";
    const std::string path = (*corpus / "london_002.jpg").string();
    CPicture photo;
    ASSERT_EQ(photo.Load(path), 0);
    const CropRect centred = CentredCrop(photo.Width(), photo.Height());
    const CropRect region{centred.left + 60, centred.top + 40, centred.right - 60,
                          centred.bottom - 90};
    const struct {
        int longSide, reduction;
    } cases[] = {{128, 8}, {128, 4}, {205, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE("long side " + std::to_string(c.longSide) + ", reduced by " +
                     std::to_string(c.reduction));
        EXPECT_GE(RegionMatteReduction(photo.Width(), photo.Height(), &region, c.longSide),
                  c.reduction);
        CPicture copy;
        int width = 0, height = 0;
        ASSERT_EQ(copy.LoadReduced(path, photo.Width() / c.reduction, width, height), 0);
        ASSERT_EQ(copy.Width(), photo.Width() / c.reduction);
        RegionMatte made;
        ASSERT_EQ(MakeRegionMatte(copy, c.reduction, width, height, &region, c.longSide, made), 0);
        CPicture fromCopy, own;
        fromCopy.CopyFrom(photo);
        own.CopyFrom(photo);
        ASSERT_EQ(CompositeRegionMatte(fromCopy, made, BackgroundColour::kWhite, &region), 0);
        ASSERT_EQ(ReplaceBackground(own, BackgroundColour::kWhite, &region, c.longSide), 0);
        const RegionComparison compared = CompareRegion(fromCopy, photo, own, region);
        EXPECT_EQ(compared.outsideChanged, 0);
        // 0.16 - 0.31 here; a matte off by one pixel of the copy gives 0.52 - 0.98.
        EXPECT_LE(compared.insideMean, 0.4);
        EXPECT_EQ(fromCopy.GetPixel(region.left + 5, region.top + 5), 0xFFFFFFu);  // the wall
    }
    CPicture copy;
    int width = 0, height = 0;
    ASSERT_EQ(copy.LoadReduced(path, photo.Width() / 8, width, height), 0);
    RegionMatte made;
    EXPECT_EQ(MakeRegionMatte(copy, 4, width, height, &region, 128, made), 1);  // not reduced by 4
    EXPECT_EQ(MakeRegionMatte(copy, 8, width, height, &region, 512, made), 1);  // finer than 8
    EXPECT_TRUE(made.matte.IsEmpty());
    ASSERT_EQ(MakeRegionMatte(copy, 8, width, height, &region, 128, made), 0);
    CPicture other;  // a photo of another size
    ASSERT_EQ(other.CreateBlank(photo.Width() - 8, photo.Height(), 0x808080), 0);
    EXPECT_EQ(CompositeRegionMatte(other, made, BackgroundColour::kWhite, &region), 1);
    EXPECT_EQ(other.GetPixel(region.left + 5, region.top + 5), 0x808080u);
}

// The working colour of a large photo is its mean over blocks of a whole factor: the same to the
// bit as OpenCV's area reduction, on noise, for factors that divide the size (a fast path of
// our own) and ones that do not (OpenCV's).
TEST(BackgroundReplace, WorkingColourIsTheAreaReduction)
{
    const struct {
        int width, height, longSide;
    } cases[] = {{960, 720, 120}, {904, 1208, 151}, {300, 200, 100}, {301, 203, 100}, {64, 48, 32}};
    cv::RNG random(5);
    for (const auto& size : cases) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " to " +
                     std::to_string(size.longSide));
        cv::Mat whole(size.height, size.width, CV_8UC3);
        random.fill(whole, cv::RNG::UNIFORM, 0, 256);
        whole(cv::Rect(0, 0, size.width / 2, size.height / 2)).setTo(cv::Scalar(255, 0, 128));
        const cv::Mat reduced = WorkingColour(whole, size.longSide);
        const int factor = WorkingFactor(whole.size(), size.longSide);
        cv::Mat expected;
        cv::resize(whole, expected, cv::Size(size.width / factor, size.height / factor), 0, 0,
                   cv::INTER_AREA);
        ASSERT_EQ(reduced.size(), expected.size());
        EXPECT_EQ(cv::norm(reduced, expected, cv::NORM_INF), 0);
    }
    // A part of a photo (rows with a stride) reduces as the part copied out does.
    cv::Mat photo(400, 500, CV_8UC3);
    random.fill(photo, cv::RNG::UNIFORM, 0, 256);
    const cv::Mat part = photo(cv::Rect(13, 7, 320, 240));
    EXPECT_EQ(cv::norm(WorkingColour(part, 40), WorkingColour(part.clone(), 40), cv::NORM_INF), 0);
}

// ---- kivrano-tool background ----

TEST(BackgroundCommand, ReplacesWritesTheAlphaAndRefusesBadInput)
{
    const auto corpus = test::FaceCorpusFolder();
    if (!corpus)
        GTEST_SKIP() << "face corpus not found";
    test::TempFolder folder;
    const std::string photo = test::ShellQuoted((*corpus / "london_002.jpg").string());
    const std::string out = folder / "out.jpg", alpha = folder / "alpha.bmp";
    const test::CommandRun run =
        test::RunCommand(test::ToolCommand("background " + photo + " " + test::ShellQuoted(out) +
                                           " --colour grey --alpha " + test::ShellQuoted(alpha)));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("background: plain\nrefinement: colour unmixing\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("colour: hellgrau"), std::string::npos) << run.output;
    CPicture result, mask;
    ASSERT_EQ(result.Load(out), 0);
    ASSERT_EQ(mask.Load(alpha), 0);
    EXPECT_EQ(result.Width(), 1024);
    EXPECT_EQ(mask.Width(), 1024);
    for (int k : {0, 8, 16})
        EXPECT_NEAR(int((result.GetPixel(20, 20) >> k) & 0xFF), 230, 3);  // JPEG
    EXPECT_EQ(mask.GetPixel(20, 20), 0u);
    EXPECT_EQ(mask.GetPixel(512, 500), 0xFFFFFFu);  // the face

    const struct {
        std::string arguments;
        int exitCode;
        std::string says;
    } refused[] = {
        {"background " + photo, 2, "usage:"},
        {"background " + photo + " x.jpg --colour blue", 2, "usage:"},
        {"background " + photo + " x.jpg --frame", 2, "usage:"},
        {"background " + test::ShellQuoted(folder / "none.jpg") + " x.jpg", 1, "cannot read"},
        {"background " + photo + " " + test::ShellQuoted(folder / "x.png"), 1, "cannot write"},
    };
    for (const auto& bad : refused) {
        const test::CommandRun failed =
            test::RunCommand(test::ToolCommand(bad.arguments + " 2>&1"));
        EXPECT_EQ(failed.exitCode, bad.exitCode) << bad.arguments << "\n" << failed.output;
        EXPECT_NE(failed.output.find(bad.says), std::string::npos) << failed.output;
    }
    const test::CommandRun noModel =
        test::RunCommand("KIVRANO_MODELS=" + test::ShellQuoted(folder.Path()) + " " +
                         test::ToolCommand("background " + photo + " " +
                                           test::ShellQuoted(folder / "y.jpg") + " 2>&1"));
    EXPECT_EQ(noModel.exitCode, 1);
    EXPECT_NE(noModel.output.find("Hintergrund ersetzen nicht verfügbar"), std::string::npos)
        << noModel.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "y.jpg"));
}

// ---- the goals on corpus photos ----

struct GoalCase {
    const char* file;
};

class BackgroundGoalsTest : public ::testing::TestWithParam<GoalCase> {};

TEST_P(BackgroundGoalsTest, BackgroundOnColourFaceUnchangedBusyCloseToPlain)
{
    const auto corpus = test::FaceCorpusFolder();
    if (!corpus)
        GTEST_SKIP() << "face corpus not found";
    CPicture photo;
    ASSERT_EQ(photo.Load((*corpus / GetParam().file).string()), 0);
    int size = 0;
    std::vector<float> probability;
    ASSERT_TRUE(PersonProbability(photo, probability, size));

    Replaced plain;
    ASSERT_TRUE(Replace(photo, probability, size, BackgroundColour::kWhite, plain));
    EXPECT_TRUE(plain.matte.plain) << "residual " << plain.matte.residual;
    BackgroundGoals goals;
    test::MeasureBackground(plain.result, test::MattePerson(plain.matte), 0xFFFFFF, 8, 2, goals);
    EXPECT_GT(goals.backgroundPixels, long(photo.Width()) * photo.Height() / 10);
    EXPECT_GE(goals.backgroundShare, 0.995);

    const auto outline = test::ConvexHull(test::FaceOutline(photo));
    ASSERT_GE(outline.size(), 3u);
    const auto face = test::HullMask(outline, photo.Width(), photo.Height(), 4);
    EXPECT_GT(std::count(face.begin(), face.end(), 1), long(photo.Width()) * photo.Height() / 20);
    EXPECT_LE(test::MeanDifference(plain.result, photo, face), 1.0);

    // The same person in front of shelves: the refinement must notice the busy background and
    // still give nearly the plain result away from the edge.
    CPicture texture, busyPhoto;
    test::BusyTexture(texture, photo.Width(), photo.Height(), 7);
    test::PutOnTexture(photo, plain.matte, texture, busyPhoto);
    int busySize = 0;
    std::vector<float> busyProbability;
    ASSERT_TRUE(PersonProbability(busyPhoto, busyProbability, busySize));
    Replaced busy;
    ASSERT_TRUE(Replace(busyPhoto, busyProbability, busySize, BackgroundColour::kWhite, busy));
    EXPECT_FALSE(busy.matte.plain) << "residual " << busy.matte.residual;
    const double busyDifference =
        test::MeanDifference(busy.result, plain.result, test::AwayFromEdge(plain.matte, 8));
    EXPECT_LE(busyDifference, 6.0);
    if (const char* debug = std::getenv("KIVRANO_BACKGROUND_DEBUG")) {
        plain.result.Save(std::string(debug) + "/" + GetParam().file);
        busy.result.Save(std::string(debug) + "/busy_" + GetParam().file);
        busyPhoto.Save(std::string(debug) + "/busyin_" + GetParam().file);
    }
    std::printf(
        "%s: background %.2f %% of %ld px, face %.2f, busy %.2f (residual plain %.1f busy %.1f)\n",
        GetParam().file, 100 * goals.backgroundShare, goals.backgroundPixels,
        test::MeanDifference(plain.result, photo, face), busyDifference, plain.matte.residual,
        busy.matte.residual);
}

INSTANTIATE_TEST_SUITE_P(StudioPhotos, BackgroundGoalsTest,
                         ::testing::Values(GoalCase{"london_002.jpg"}, GoalCase{"london_010.jpg"},
                                           GoalCase{"canada_003f.jpg"}),
                         [](const auto& info) {
                             const std::string file = info.param.file;
                             return file.substr(0, file.find('.'));
                         });

}  // namespace
}  // namespace kivrano
