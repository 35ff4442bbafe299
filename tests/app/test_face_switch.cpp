// The switch "Gesichtserkennung" in ini/gesicht.txt: on by default, written whole, and any file
// that is not a clear "0" or "1" leaves it on.
#include "app/core/face_switch.h"
#include "system/program_folders.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kivrano {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

class FaceSwitchFile : public ::testing::Test {
protected:
    void SetUp() override { SetBaseFolder(base_.Path()); }
    std::string SwitchFile() const { return base_ / "ini/gesicht.txt"; }
    TempFolder base_;
};

TEST_F(FaceSwitchFile, IsOnWithoutAFileAndKeepsWhatWasWritten)
{
    EXPECT_TRUE(ReadFaceSwitch());
    ASSERT_EQ(WriteFaceSwitch(false), 0);
    EXPECT_EQ(ReadBytes(SwitchFile()), "0\r\n");
    EXPECT_FALSE(ReadFaceSwitch());
    ASSERT_EQ(WriteFaceSwitch(true), 0);
    EXPECT_EQ(ReadBytes(SwitchFile()), "1\r\n");
    EXPECT_TRUE(ReadFaceSwitch());
}

TEST_F(FaceSwitchFile, ReadsTheFirstLineAndIgnoresEverythingUnclear)
{
    const struct {
        std::string bytes;
        bool on;
    } cases[] = {
        {"0", false},
        {"0\n", false},
        {" 0 ; aus\r\n", false},
        {"1\r\n", true},
        {"", true},
        {"nein\r\n", true},
        {"00\r\n", true},
        {"\n0\r\n", true},
        {std::string("0\0x", 3), true},  // binary: not a settings file
        {std::string(5000, '0'), true},  // a runaway line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 20));
        std::filesystem::create_directories(base_ / "ini");
        WriteBytes(SwitchFile(), c.bytes);
        EXPECT_EQ(ReadFaceSwitch(), c.on);
    }
}

TEST_F(FaceSwitchFile, AWriteThatCannotReplaceTheFileFails)
{
    // A folder in the file's place cannot be renamed over: the write must say so.
    std::filesystem::create_directories(SwitchFile() + "/inside");
    EXPECT_EQ(WriteFaceSwitch(false), 1);
    EXPECT_TRUE(std::filesystem::is_directory(SwitchFile() + "/inside"));
    EXPECT_TRUE(ReadFaceSwitch());
    for (const auto& entry : std::filesystem::directory_iterator(base_ / "ini"))
        EXPECT_EQ(entry.path().filename(), "gesicht.txt") << "a temporary file was left behind";
}

}  // namespace
}  // namespace kivrano
