// Face finding and the passport crop on the real frontal photos of the face corpus, measured
// against their annotated eye centres and chins. Prints a table per set (the part of the file
// name before '_') and holds the whole corpus to the accuracy the station needs:
// - a face in every photo;
// - eye centres off by at most 5 % of the inter-eye distance on average, and by at most 10 % in
//   95 % of the photos (the worse eye of each photo counts);
// - the chin off by at most 8 % of the eye-to-chin distance in every photo;
// - in the crop the head rule asks for, the annotated chin within 1.5 mm of the rule's chin line
//   (crown 4 mm + head 34 mm below the top edge) and the annotated eyes' midpoint within 1 mm of
//   the vertical centre line, in every photo.
#include "face/face.h"
#include "face/face_crop.h"
#include "tests/face/face_corpus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>

namespace kivrano {
namespace {

using test::AnnotatedFace;

struct Measured {
    bool found = false;
    double eyeError = 0;      // mean of both eyes, share of the inter-eye distance
    double worseEye = 0;      // the worse eye, share of the inter-eye distance
    double chinError = 0;     // share of the eye-to-chin distance
    double chinLineMm = 0;    // annotated chin from the rule's chin line in the wanted crop
    double centreLineMm = 0;  // annotated eyes' midpoint from the vertical centre line
};

double Distance(double x1, double y1, double x2, double y2)
{
    return std::hypot(x1 - x2, y1 - y2);
}

Measured Measure(const std::filesystem::path& folder, const AnnotatedFace& truth)
{
    Measured m;
    const PhotoFace photo = FindFaceInPhoto((folder / truth.file).string());
    const FaceFeatures& face = photo.face;
    m.found = face.found;
    if (!m.found)
        return m;
    const double eyeDistance =
        Distance(truth.leftEyeX, truth.leftEyeY, truth.rightEyeX, truth.rightEyeY);
    const double left =
        Distance(face.leftEye.x, face.leftEye.y, truth.leftEyeX, truth.leftEyeY) / eyeDistance;
    const double right =
        Distance(face.rightEye.x, face.rightEye.y, truth.rightEyeX, truth.rightEyeY) / eyeDistance;
    m.eyeError = (left + right) / 2;
    m.worseEye = std::max(left, right);
    const double midX = (truth.leftEyeX + truth.rightEyeX) / 2;
    const double midY = (truth.leftEyeY + truth.rightEyeY) / 2;
    m.chinError = Distance(face.chin.x, face.chin.y, truth.chinX, truth.chinY) /
                  Distance(midX, midY, truth.chinX, truth.chinY);

    const CropRect wanted = PassportCropFor(photo.width, photo.height, face).wanted;
    const double mmPerPixel = kPassportHeightMm / wanted.Height();
    const double chinLine = wanted.top + double(kPassportCrownGap + kPassportHeadHeight) /
                                             kPassportHeight * wanted.Height();
    m.chinLineMm = (truth.chinY - chinLine) * mmPerPixel;
    m.centreLineMm = (midX - (wanted.left + wanted.right) / 2.0) * mmPerPixel;
    return m;
}

struct Figures {
    int photos = 0, found = 0, eyesWithin10 = 0;
    double eyeSum = 0, worstEye = 0, chinSum = 0, worstChin = 0, worstChinLine = 0, worstCentre = 0;

    void Add(const Measured& m)
    {
        ++photos;
        if (!m.found)
            return;
        ++found;
        eyeSum += m.eyeError;
        eyesWithin10 += m.worseEye <= 0.10;
        worstEye = std::max(worstEye, m.worseEye);
        chinSum += m.chinError;
        worstChin = std::max(worstChin, m.chinError);
        worstChinLine = std::max(worstChinLine, std::abs(m.chinLineMm));
        worstCentre = std::max(worstCentre, std::abs(m.centreLineMm));
    }
    void Print(const std::string& name) const
    {
        const int n = std::max(found, 1);
        std::printf(
            "| %-8s | %2d | %2d | %5.1f | %5.1f | %5.1f | %5.1f | %5.1f | %4.2f | %4.2f |\n",
            name.c_str(), photos, found, 100 * eyeSum / n, 100 * worstEye, 100.0 * eyesWithin10 / n,
            100 * chinSum / n, 100 * worstChin, worstChinLine, worstCentre);
    }
};

TEST(FaceCorpus, FindsEyesAndChinAndPlacesTheCrop)
{
    const auto folder = test::FaceCorpusFolder();
    if (!folder)
        GTEST_SKIP()
            << "face corpus not found (../shared/corpora/faces or /work/shared/corpora/faces)";
    const std::vector<AnnotatedFace> truths = test::ReadAnnotations(*folder);
    ASSERT_FALSE(truths.empty());

    std::map<std::string, Figures> sets;
    Figures all;
    for (const AnnotatedFace& truth : truths) {
        const Measured m = Measure(*folder, truth);
        sets[truth.file.substr(0, truth.file.find('_'))].Add(m);
        all.Add(m);
        SCOPED_TRACE(truth.file);
        ASSERT_TRUE(m.found);
        EXPECT_LE(m.chinError, 0.08);
        EXPECT_LE(std::abs(m.chinLineMm), 1.5);
        EXPECT_LE(std::abs(m.centreLineMm), 1.0);
        std::printf(
            "%-16s eyes %5.1f %% (worse %5.1f %%)  chin %5.1f %%  chin line %+5.2f mm  centre "
            "%+5.2f mm\n",
            truth.file.c_str(), 100 * m.eyeError, 100 * m.worseEye, 100 * m.chinError, m.chinLineMm,
            m.centreLineMm);
    }
    std::printf(
        "\n| set      |  n | found | eye mean %% | eye worst %% | eyes within 10 %% (%% of photos) "
        "| chin mean %% | chin worst %% | chin line worst mm | centre line worst mm |\n");
    for (const auto& [name, figures] : sets)
        figures.Print(name);
    all.Print("all");

    EXPECT_LE(all.eyeSum / all.found, 0.05);
    EXPECT_GE(double(all.eyesWithin10) / all.found, 0.95);
    EXPECT_LE(all.chinSum / all.found, 0.08);
}

}  // namespace
}  // namespace kivrano
