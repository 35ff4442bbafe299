// The package's version made from the program's version text (tools/debian-version), and the
// order the package manager gives those versions.
#include "tests/support/run_command.h"

#include <gtest/gtest.h>

namespace kivrano {
namespace {

using test::RunCommand;
using test::ShellQuoted;

const std::string kDebianVersion = std::string(KIVRANO_SOURCE_FOLDER) + "/tools/debian-version";

struct VersionCase {
    const char* name;
    const char* text;
    const char* version;  // empty: refused
};

class DebianVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(DebianVersion, FromTheVersionText)
{
    const auto run = RunCommand(ShellQuoted(kDebianVersion) + " " + ShellQuoted(GetParam().text));
    const std::string expected = GetParam().version;
    if (expected.empty()) {
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, "");
    } else {
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, expected + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DebianVersion,
    testing::Values(VersionCase{"plain", "V2.4", "2.4"}, VersionCase{"lower_v", "v2.4", "2.4"},
                    VersionCase{"three_numbers", "V2.4.1", "2.4.1"},
                    VersionCase{"letter", "V2.4a", "2.4a"},
                    VersionCase{"beta", "V2.5 beta 2", "2.5~beta2"},
                    VersionCase{"rc_upper", "V2.5-RC1", "2.5~rc1"},
                    VersionCase{"blanks", "  V3  ", "3"}, VersionCase{"empty", "", ""},
                    VersionCase{"no_number", "Vx", ""}, VersionCase{"double_dot", "V2..4", ""},
                    VersionCase{"shell_text", "V2.4; rm -rf /", ""},
                    VersionCase{"two_letters", "V2.4ab", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DebianVersion, TheProgramsOwnVersionTextGivesTheVersion)
{
    const auto run = RunCommand(ShellQuoted(kDebianVersion));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_GT(run.output.size(), 1u);
}

// The order docs/packaging.md states, each version older than the next.
TEST(DebianVersion, TheOrderIsTheDocumentedOne)
{
    if (!test::HaveProgram("dpkg"))
        GTEST_SKIP() << "dpkg is missing";
    const char* texts[] = {"V2.4",        "V2.4a",     "V2.4.1", "V2.5 beta 1",
                           "V2.5 beta 2", "V2.5 rc 1", "V2.5",   "V2.10"};
    std::string previous;
    for (const char* text : texts) {
        const auto run = RunCommand(ShellQuoted(kDebianVersion) + " " + ShellQuoted(text));
        ASSERT_EQ(run.exitCode, 0) << text;
        const std::string version = run.output.substr(0, run.output.find('\n'));
        if (!previous.empty()) {
            EXPECT_EQ(RunCommand("dpkg --compare-versions " + ShellQuoted(previous) + " lt " +
                                 ShellQuoted(version))
                          .exitCode,
                      0)
                << previous << " < " << version;
        }
        previous = version;
    }
}

}  // namespace
}  // namespace kivrano
