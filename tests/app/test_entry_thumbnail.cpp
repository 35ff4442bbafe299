// Making thumbnails of photo-list entries: sizes, the special format's turn and the default crop
// for a fresh entry, and the operator's stored turn and crop kept for an entry the editor reached
// before the thumbnail was made.
#include "app/core/entry_thumbnail.h"
#include "face/search/face.h"
#include "image/picture.h"
#include "system/files.h"
#include "system/program_folders.h"
#include "tests/face/face_corpus.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace kivrano {
namespace {

TEST(EntryThumbnail, KeepsTheOperatorsTurnAndCropAndFillsInTheSizes)
{
    test::TempFolder base;
    SetBaseFolder(base.Path());
    CPicture photo;
    photo.CreateBlank(4000, 3000, 0x806040);
    const std::string path = base / "photo.jpg";
    ASSERT_EQ(photo.Save(path), 0);

    AppState state;
    state.mode = FormatMode::SpecialFormat;
    state.selected_special_format = 0;
    state.settings.special_formats[0] = {"10x15", 1205, 1795, 1, false};
    struct Case {
        const char* what;
        int rotation;
        CropRect crop;  // before
        bool corrections_set;
        int rotationAfter;
        CropRect cropAfter;
        CropRect thumbAfter;
    } cases[] = {
        {"fresh: turned by the format", 0, {}, false, 1, {157, 0, 2842, 4000}, {7, 0, 127, 180}},
        {"stored turn and crop",
         3,
         {152, 0, 2836, 3999},
         true,
         3,
         {152, 0, 2836, 3999},
         {6, 0, 127, 179}},
        {"stored crop, unturned",
         0,
         {993, 0, 3006, 3000},
         true,
         0,
         {993, 0, 3006, 3000},
         {44, 0, 135, 135}},
        {"a crop without the editor",
         0,
         {10, 20, 1010, 1510},
         false,
         0,
         {10, 20, 1010, 1510},
         {0, 0, 45, 67}},
        {"stored, crops emptied since", 0, {}, true, 0, {993, 0, 3006, 3000}, {45, 0, 135, 135}},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        PhotoEntry& entry = state.list.entries[static_cast<std::size_t>(i)];
        entry.file_path = path;
        entry.thumbnail_path = ThumbnailPath(i);
        entry.rotation = c.rotation;
        entry.full_crop = c.crop;
        entry.corrections_set = c.corrections_set;
    }
    state.list.count = static_cast<int>(std::size(cases));
    std::vector<int> indices;
    for (int i = 0; i < state.list.count; ++i)
        indices.push_back(i);
    const ThumbnailCounts counts =
        MakeEntryThumbnails(state, indices.data(), static_cast<int>(indices.size()));
    EXPECT_EQ(counts.made, state.list.count);
    for (int i = 0; i < state.list.count; ++i) {
        const Case& c = cases[i];
        const PhotoEntry& entry = state.list.entries[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.photo_width, 4000) << c.what;
        EXPECT_EQ(entry.thumb_height, 135) << c.what;
        EXPECT_EQ(entry.rotation, c.rotationAfter) << c.what;
        EXPECT_EQ(entry.full_crop, c.cropAfter) << c.what;
        EXPECT_EQ(entry.thumb_crop, c.thumbAfter) << c.what;
    }
}

// The background worker's pipeline (a face found on a second thread while the next photo is
// decoded) must leave every entry as the page job's MakeEntryThumbnails does: the same face,
// sizes and crops, an unreadable photo marked, every entry complete once it has finished.
TEST(EntryThumbnail, PipelineGivesWhatThePageJobGives)
{
    const auto corpus = test::FaceCorpusFolder();
    if (!corpus || !FaceFindingAvailable())
        GTEST_SKIP() << "face corpus or face models not found";
    test::TempFolder base;
    SetBaseFolder(base.Path());
    const std::string broken = base / "broken.jpg";
    ASSERT_EQ(WriteFileAtomically(broken, "not a photo"), 0);
    struct Photo {
        std::string path;
        int rotation;
    } const photos[] = {{(*corpus / "london_002.jpg").string(), 0},
                        {(*corpus / "lisa_1.jpg").string(), 0},
                        {broken, 0},
                        {(*corpus / "london_010.jpg").string(), 1},
                        {(*corpus / "canada_003f.jpg").string(), 0}};
    const int count = static_cast<int>(std::size(photos));
    const auto fresh = [&] {
        AppState state;
        state.mode = FormatMode::EuPassport;
        state.face_finding = true;
        for (int i = 0; i < count; ++i) {
            PhotoEntry& entry = state.list.entries[static_cast<std::size_t>(i)];
            entry.file_path = photos[i].path;
            entry.thumbnail_path = ThumbnailPath(i);
            entry.rotation = photos[i].rotation;
        }
        state.list.count = count;
        return state;
    };
    AppState pageJob = fresh();
    std::vector<int> indices;
    for (int i = 0; i < count; ++i)
        indices.push_back(i);
    const ThumbnailCounts pageCounts = MakeEntryThumbnails(pageJob, indices.data(), count);
    AppState worker = fresh();
    ThumbnailCounts workerCounts;
    {
        ThumbnailPipeline pipeline(worker);
        for (int i = 0; i < count; ++i)
            pipeline.Add(i);
        workerCounts = pipeline.Finish();
    }
    EXPECT_EQ(pageCounts.made, count - 1);
    EXPECT_EQ(workerCounts.made, pageCounts.made);
    EXPECT_EQ(workerCounts.unwritten, pageCounts.unwritten);
    int faces = 0;
    for (int i = 0; i < count; ++i) {
        const PhotoEntry& a = pageJob.list.entries[static_cast<std::size_t>(i)];
        const PhotoEntry& b = worker.list.entries[static_cast<std::size_t>(i)];
        SCOPED_TRACE(photos[i].path);
        EXPECT_EQ(b.unreadable, a.unreadable);
        EXPECT_EQ(b.photo_width, a.photo_width);
        EXPECT_EQ(b.thumb_height, a.thumb_height);
        EXPECT_EQ(b.face_searched, a.face_searched);
        EXPECT_EQ(b.face.found, a.face.found);
        EXPECT_EQ(b.face.chin.y, a.face.chin.y);
        EXPECT_EQ(b.full_crop, a.full_crop);
        EXPECT_EQ(b.thumb_crop, a.thumb_crop);
        faces += b.face.found;
    }
    EXPECT_TRUE(pageJob.list.entries[2].unreadable);
    EXPECT_EQ(faces, count - 1);
}

}  // namespace
}  // namespace kivrano
