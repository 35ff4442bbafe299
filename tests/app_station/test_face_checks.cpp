// The editor's passport checks as the operator meets them: shown in the status bar when a face
// photo opens, changed when the frame changes, and the frame put back by the F7 key.
#include "tests/app_station/station_session.h"
#include "tests/face/face_corpus.h"

namespace kivrano::test {
namespace {

TEST(FaceChecks, FollowTheFrameAndF7PutsTheFaceCropBack)
{
    const auto faces = FaceCorpusFolder();
    if (!faces)
        GTEST_SKIP() << "face corpus not present";
    StationSession session;
    // Editor elements: 1 the largest frame ("Ausschnitt max."), 4 cancel.
    const CommandRun run = session.Operate(
        {ChooseLine({(*faces / "london_021.jpg").string()}), "press 30501 1", "press 30601 0",
         "state", "press 31101 1", "state", "key F7", "state", "press 31101 4", "state"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> checks = LinesStarting(run.output, "checks: ");
    ASSERT_EQ(checks.size(), 3u) << run.output;  // none once the editor is left
    EXPECT_EQ(checks[0].rfind("checks: Gesicht gefunden | Kopfhöhe: 34,", 0), 0u) << checks[0];
    EXPECT_TRUE(checks[0].ends_with(" | Passt")) << checks[0];
    EXPECT_TRUE(checks[1].ends_with(" | Kopf zu klein")) << checks[1];
    EXPECT_EQ(checks[2], checks[0]);
}

}  // namespace
}  // namespace kivrano::test
