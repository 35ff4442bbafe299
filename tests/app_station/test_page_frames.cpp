// The page's red crop frames as the operator sees them: every thumbnail keeps its frame after the
// editor was left with OK or cancel, without leaving the page first.
#include "tests/app_station/station_session.h"

#include <QImage>

#include <filesystem>

namespace kivrano::test {
namespace {

constexpr int kEditorCancel = 4;
constexpr int kEditorOk = 5;

// The pixels of the frames' pure red in a screenshot of the window.
int FramePixels(const std::string& screenshot)
{
    const QImage image(QString::fromStdString(screenshot));
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 0, 0))
                ++red;
    return red;
}

struct LeaveCase {
    std::string name;
    int element;
};

void PrintTo(const LeaveCase& leave, std::ostream* out)
{
    *out << leave.name;
}

class PageFrames : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(PageFrames, StayAfterTheEditor)
{
    StationSession session;
    std::vector<std::string> photos;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        photos.push_back(session.MakePhoto(name, 1200, 1600));
    const std::string before = session.PhotoFolder() + "/before.png";
    const std::string after = session.PhotoFolder() + "/after.png";
    const CommandRun run = session.Operate({ChooseLine(photos), "press 30501 1", "state",
                                            "screenshot " + before, "press 30601 0",
                                            "press 31101 " + std::to_string(GetParam().element),
                                            "state", "screenshot " + after});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(StateValue(run.output, "count"), "3") << run.output;
    const int frames_before = FramePixels(before);
    ASSERT_GT(frames_before, 3 * 4 * 20) << "no frames on the page after the import";
    // OK stores the editor's crop, which may land a pixel off the one placed on the page; a
    // frame missing on one of the three thumbnails is far more than this.
    EXPECT_NEAR(FramePixels(after), frames_before, frames_before / 20);
}

INSTANTIATE_TEST_SUITE_P(LeftWith, PageFrames,
                         ::testing::Values(LeaveCase{"Cancel", kEditorCancel},
                                           LeaveCase{"Ok", kEditorOk}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kivrano::test
