// Face finding and the passport crop on the real frontal photos of the face corpus, measured
// against their annotated eye centres, chins and crowns. Prints a line per photo and a table per
// set (the part of the file name before '_'), and holds the whole corpus to the accuracy the
// station needs:
// - a face in every photo;
// - the chin off by at most 8 % of the eye-to-chin distance in 95 % of the photos, and by at
//   most 12 % in every one;
// - eye centres off by at most 3 % of the inter-eye distance on average, also when the one
//   figure tuned on the corpus (how far the pupils lie above the eye contour's centre) is fitted
//   without the photo's own identity (leave one identity out), and by at most 10 % in 95 % of
//   the photos (the worse eye of each photo counts);
// - in the crop the head rule asks for, the annotated chin within 1.5 mm of the rule's chin line
//   (crown 4 mm + head 34 mm below the top edge) in 95 % of the crops that fit inside the photo,
//   and the annotated eyes' midpoint within 1 mm of the vertical centre line in every photo;
// - no "Passt" for a crop whose chin or crown (where annotated) is off by more than 8 %.
#include "app/core/passport_checks.h"
#include "app/core/passport_crop.h"
#include "face/search/face.h"
#include "image/picture.h"
#include "tests/face/face_corpus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <opencv2/imgproc.hpp>

namespace kivrano {
namespace {

using test::AnnotatedFace;

struct Measured {
    bool found = false;
    double eyeError = 0;      // mean of both eyes, share of the inter-eye distance
    double worseEye = 0;      // the worse eye, share of the inter-eye distance
    double eyeLift = 0;       // annotated minus found eyes' midpoint, upward, share of eye-to-chin
    double heldOutEye = 0;    // eyeError with the lift fitted without this photo's identity
    double chinError = 0;     // share of the eye-to-chin distance
    double crownError = -1;   // height of the crown off, share of eye-to-chin; -1: not annotated
    double chinLineMm = 0;    // annotated chin from the rule's chin line in the wanted crop
    double centreLineMm = 0;  // annotated eyes' midpoint from the vertical centre line
    bool cropInside = false;  // the wanted crop lies inside the photo
    bool passes = false;      // the checks say "Passt" for the crop the station makes
    FaceFeatures face;
};

double Distance(double x1, double y1, double x2, double y2)
{
    return std::hypot(x1 - x2, y1 - y2);
}

// Mean distance of the found eyes, lifted by `lift` eye-to-chin distances, from the annotated
// ones, as a share of the inter-eye distance; the worse eye in `worse`.
double EyeError(const FaceFeatures& face, const AnnotatedFace& truth, double lift, double& worse)
{
    const double eyeDistance =
        Distance(truth.leftEyeX, truth.leftEyeY, truth.rightEyeX, truth.rightEyeY);
    const double midX = (face.leftEye.x + face.rightEye.x) / 2;
    const double midY = (face.leftEye.y + face.rightEye.y) / 2;
    const double toChin = std::max(Distance(midX, midY, face.chin.x, face.chin.y), 1e-9);
    const double upX = (midX - face.chin.x) / toChin, upY = (midY - face.chin.y) / toChin;
    const double shiftX = upX * lift * toChin, shiftY = upY * lift * toChin;
    const double left =
        Distance(face.leftEye.x + shiftX, face.leftEye.y + shiftY, truth.leftEyeX, truth.leftEyeY) /
        eyeDistance;
    const double right = Distance(face.rightEye.x + shiftX, face.rightEye.y + shiftY,
                                  truth.rightEyeX, truth.rightEyeY) /
                         eyeDistance;
    worse = std::max(left, right);
    return (left + right) / 2;
}

Measured Measure(const std::filesystem::path& folder, const AnnotatedFace& truth)
{
    Measured m;
    const PhotoFace photo = FindFaceInPhoto((folder / truth.file).string());
    const FaceFeatures& face = photo.face;
    m.face = face;
    m.found = face.found;
    if (!m.found)
        return m;
    m.eyeError = EyeError(face, truth, 0, m.worseEye);
    const double midX = (truth.leftEyeX + truth.rightEyeX) / 2;
    const double midY = (truth.leftEyeY + truth.rightEyeY) / 2;
    const double eyeToChin = Distance(midX, midY, truth.chinX, truth.chinY);
    const double foundMidX = (face.leftEye.x + face.rightEye.x) / 2;
    const double foundMidY = (face.leftEye.y + face.rightEye.y) / 2;
    const double upX = (midX - truth.chinX) / eyeToChin, upY = (midY - truth.chinY) / eyeToChin;
    m.eyeLift = ((midX - foundMidX) * upX + (midY - foundMidY) * upY) / eyeToChin;
    m.chinError = Distance(face.chin.x, face.chin.y, truth.chinX, truth.chinY) / eyeToChin;
    if (truth.hasCrown)
        m.crownError = std::abs(face.crown.y - truth.crownY) / eyeToChin;

    const PassportCrop crop = PassportCropFor(photo.width, photo.height, face);
    const CropRect& wanted = crop.wanted;
    const double mmPerPixel = kPassportHeightMm / wanted.Height();
    const double chinLine = wanted.top + double(kPassportCrownGap + kPassportHeadHeight) /
                                             kPassportHeight * wanted.Height();
    m.chinLineMm = (truth.chinY - chinLine) * mmPerPixel;
    m.centreLineMm = (midX - (wanted.left + wanted.right) / 2.0) * mmPerPixel;
    m.cropInside = !crop.moved;
    m.passes = CheckPassportCrop(crop.crop, face).passes;
    return m;
}

// The identity of a photo: the lisa set shows one person, every other photo its own.
std::string Identity(const std::string& file)
{
    return file.starts_with("lisa_") ? "lisa" : file;
}

struct Figures {
    int photos = 0, found = 0, eyesWithin10 = 0, chinWithin8 = 0, inside = 0, lineWithin = 0;
    int crowns = 0;
    double eyeSum = 0, heldOutEyeSum = 0, worstEye = 0, chinSum = 0, worstChin = 0;
    double crownSum = 0, worstCrown = 0, worstChinLine = 0, worstCentre = 0;

    void Add(const Measured& m)
    {
        ++photos;
        if (!m.found)
            return;
        ++found;
        eyeSum += m.eyeError;
        heldOutEyeSum += m.heldOutEye;
        eyesWithin10 += m.worseEye <= 0.10;
        worstEye = std::max(worstEye, m.worseEye);
        chinSum += m.chinError;
        chinWithin8 += m.chinError <= 0.08;
        worstChin = std::max(worstChin, m.chinError);
        if (m.crownError >= 0) {
            ++crowns;
            crownSum += m.crownError;
            worstCrown = std::max(worstCrown, m.crownError);
        }
        if (m.cropInside) {
            ++inside;
            lineWithin += std::abs(m.chinLineMm) <= 1.5;
            worstChinLine = std::max(worstChinLine, std::abs(m.chinLineMm));
        }
        worstCentre = std::max(worstCentre, std::abs(m.centreLineMm));
    }
    void Print(const std::string& name) const
    {
        const int n = std::max(found, 1);
        std::printf(
            "| %-8s | %2d | %2d | %4.1f | %4.1f | %4.1f | %5.1f | %4.1f | %4.1f | %5.1f | "
            "%2d | %4.1f | %4.1f | %2d/%2d | %4.2f | %4.2f |\n",
            name.c_str(), photos, found, 100 * eyeSum / n, 100 * heldOutEyeSum / n, 100 * worstEye,
            100.0 * chinWithin8 / n, 100 * chinSum / n, 100 * worstChin, 100.0 * eyesWithin10 / n,
            crowns, 100 * crownSum / std::max(crowns, 1), 100 * worstCrown, lineWithin, inside,
            worstChinLine, worstCentre);
    }
};

TEST(FaceCorpus, FindsEyesChinAndCrownAndPlacesTheCrop)
{
    const auto folder = test::FaceCorpusFolder();
    if (!folder)
        GTEST_SKIP() << test::kNoFaceCorpus;
    ASSERT_TRUE(FaceFindingAvailable()) << "the face models are not found";
    const std::vector<AnnotatedFace> truths = test::ReadAnnotations(*folder);
    ASSERT_FALSE(truths.empty());

    std::vector<Measured> measured;
    for (const AnnotatedFace& truth : truths)
        measured.push_back(Measure(*folder, truth));
    // The eye lift fitted on every other identity, applied to this photo.
    for (std::size_t i = 0; i < truths.size(); ++i) {
        double sum = 0;
        int count = 0;
        for (std::size_t j = 0; j < truths.size(); ++j) {
            if (measured[j].found && Identity(truths[j].file) != Identity(truths[i].file)) {
                sum += measured[j].eyeLift;
                ++count;
            }
        }
        double worse = 0;
        if (measured[i].found)
            measured[i].heldOutEye =
                EyeError(measured[i].face, truths[i], sum / std::max(count, 1), worse);
    }

    std::map<std::string, Figures> sets;
    Figures all;
    double liftSum = 0;
    for (std::size_t i = 0; i < truths.size(); ++i) {
        const AnnotatedFace& truth = truths[i];
        const Measured& m = measured[i];
        sets[truth.file.substr(0, truth.file.find('_'))].Add(m);
        all.Add(m);
        liftSum += m.eyeLift;
        SCOPED_TRACE(truth.file);
        ASSERT_TRUE(m.found);
        EXPECT_LE(m.chinError, 0.12);
        EXPECT_LE(std::abs(m.centreLineMm), 1.0);
        if (m.passes) {
            EXPECT_LE(m.chinError, 0.08) << "\"Passt\" for a chin this far off";
            EXPECT_LE(m.crownError, 0.08) << "\"Passt\" for a crown this far off";
        }
        std::printf(
            "%-16s eyes %4.1f %% (held out %4.1f, worse %4.1f, lift %+5.1f)  chin %4.1f %%"
            "  crown %5.1f %%  line %+5.2f mm%s  yaw %+5.1f pitch %+5.1f roll %+5.1f  "
            "eyes %.2f mouth %.2f  conf %.3f  sure %d%d  %s\n",
            truth.file.c_str(), 100 * m.eyeError, 100 * m.heldOutEye, 100 * m.worseEye,
            100 * m.eyeLift, 100 * m.chinError, 100 * m.crownError, m.chinLineMm,
            m.cropInside ? "" : " (edge)", m.face.yaw, m.face.pitch, m.face.roll, m.face.eyeOpening,
            m.face.mouthOpening, m.face.confidence, m.face.chinSure, m.face.crownSure,
            m.passes ? "Passt" : "-");
    }
    std::printf("\nmean eye lift still to fit: %+.2f %% of eye-to-chin\n",
                100 * liftSum / truths.size());
    std::printf(
        "\n| set | n | found | eye mean %% | eye mean held out %% | eye worst %% | chin <= 8 "
        "%% (%% of photos) | chin mean %% | chin worst %% | eyes within 10 %% (%% of "
        "photos) | crowns | crown mean %% | crown worst %% | chin line <= 1.5 mm (inside "
        "crops) | chin line worst mm | centre line worst mm |\n");
    for (const auto& [name, figures] : sets)
        figures.Print(name);
    all.Print("all");

    EXPECT_LE(all.eyeSum / all.found, 0.03);
    EXPECT_LE(all.heldOutEyeSum / all.found, 0.03);
    EXPECT_GE(double(all.eyesWithin10) / all.found, 0.95);
    EXPECT_GE(double(all.chinWithin8) / all.found, 0.95);
    EXPECT_GE(double(all.lineWithin) / std::max(all.inside, 1), 0.95);
}

// The face's outline (what the background replacement's face check measures in): from the same
// mesh as the face, so its chin point is the face's chin, and round the face, so the annotated
// eyes and mouth lie inside it. Every fifth corpus photo.
TEST(FaceCorpus, OutlineGoesRoundTheFace)
{
    const auto folder = test::FaceCorpusFolder();
    if (!folder)
        GTEST_SKIP() << test::kNoFaceCorpus;
    ASSERT_TRUE(FaceFindingAvailable()) << "the face models are not found";
    const std::vector<AnnotatedFace> truths = test::ReadAnnotations(*folder);
    for (std::size_t i = 0; i < truths.size(); i += 5) {
        const AnnotatedFace& truth = truths[i];
        SCOPED_TRACE(truth.file);
        CPicture picture;
        ASSERT_EQ(picture.Load((*folder / truth.file).string()), 0);
        const FaceFeatures face = FindFace(picture);
        const std::vector<FacePoint> outline = FindFaceOutline(picture);
        ASSERT_TRUE(face.found);
        ASSERT_EQ(outline.size(), 36U);
        EXPECT_NEAR(outline[18].x, face.chin.x, 1e-6);
        EXPECT_NEAR(outline[18].y, face.chin.y, 1e-6);
        std::vector<cv::Point2f> polygon;
        for (const FacePoint& p : outline)
            polygon.emplace_back(float(p.x), float(p.y));
        const cv::Point2f mouth(
            float((truth.leftEyeX + truth.rightEyeX) / 2 * 0.4 + truth.chinX * 0.6),
            float((truth.leftEyeY + truth.rightEyeY) / 2 * 0.4 + truth.chinY * 0.6));
        for (const cv::Point2f inside :
             {cv::Point2f(float(truth.leftEyeX), float(truth.leftEyeY)),
              cv::Point2f(float(truth.rightEyeX), float(truth.rightEyeY)), mouth})
            EXPECT_GT(cv::pointPolygonTest(polygon, inside, true), 0);
    }
    CPicture blank;
    ASSERT_EQ(blank.CreateBlank(300, 400, 0x808080), 0);
    EXPECT_TRUE(FindFaceOutline(blank).empty());
}

}  // namespace
}  // namespace kivrano
