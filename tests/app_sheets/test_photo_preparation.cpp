// Preparing a photo for a sheet with its background replaced: the matte made on a second thread
// from a copy decoded reduced serves the full photo, turned or not, as the full photo's own
// matte would (a BMP of the same pixels cannot be decoded reduced and takes that path).
#include "app/core/photo_list.h"
#include "app/sheets/sheet_layout.h"
#include "image/picture.h"
#include "tests/face/face_corpus.h"
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace kivrano {
namespace {

// The mean difference of two pictures of one size within `crop` (levels, three channels).
double MeanDifferenceIn(const CPicture& a, const CPicture& b, const CropRect& crop)
{
    double difference = 0;
    long pixels = 0;
    for (int y = crop.top; y < crop.bottom; ++y)
        for (int x = crop.left; x < crop.right; ++x, ++pixels) {
            const std::uint32_t p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            for (int k : {0, 8, 16})
                difference += std::abs(int((p >> k) & 0xFF) - int((q >> k) & 0xFF));
        }
    return pixels > 0 ? difference / (3.0 * pixels) : 0;
}

TEST(PhotoPreparation, TheMatteFromAReducedCopyServesTheTurnedPhotoToo)
{
    const auto corpus = test::FaceCorpusFolder();
    if (!corpus)
        GTEST_SKIP() << test::kNoFaceCorpus;
    const std::string jpeg = (*corpus / "london_002.jpg").string();
    test::TempFolder folder;
    const std::string bmp = folder / "london_002.bmp";
    CPicture decoded;
    ASSERT_EQ(decoded.Load(jpeg), 0);
    ASSERT_EQ(decoded.Save(bmp), 0);

    AppState state;
    PhotoEntry entry;
    entry.photo_width = decoded.Width();
    entry.photo_height = decoded.Height();
    entry.background_replaced = true;
    entry.full_crop = CropRect{130, 40, 130 + 700, 40 + 900};  // off-centre: a wrong turn shows
    for (const int rotation : {0, 1, 3}) {
        SCOPED_TRACE("rotation " + std::to_string(rotation));
        entry.rotation = rotation;
        CPicture fromCopy, own, untouched;
        entry.file_path = jpeg;
        ASSERT_EQ(PreparePhoto(state, entry, fromCopy), 0);
        entry.file_path = bmp;
        ASSERT_EQ(PreparePhoto(state, entry, own), 0);
        ASSERT_EQ(untouched.Load(jpeg, rotation, true), 0);
        ASSERT_EQ(fromCopy.Width(), own.Width());
        ASSERT_EQ(fromCopy.Height(), own.Height());
        const CropRect& crop = entry.full_crop;
        EXPECT_GT(MeanDifferenceIn(own, untouched, crop), 10);  // replaced at all
        // Close to the full photo's matte, and not the same to the bit (which would mean the
        // copy's matte was not used).
        const double difference = MeanDifferenceIn(fromCopy, own, crop);
        EXPECT_GT(difference, 0);
        EXPECT_LE(difference, 0.5);
        EXPECT_EQ(fromCopy.GetPixel(crop.left + 4, crop.top + 4), 0xFFFFFFu);  // the wall
    }
}

}  // namespace
}  // namespace kivrano
