// The station's main window on an X display without a window manager, as in a kiosk session on
// a shop counter: nobody carries out the maximising there, and the window must still fill the
// screen, with and without the fixed format.
#include "tests/app_station/station_session.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

namespace kivrano::test {
namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// An Xvfb server on a free display, alone: no window manager. Stopped when the object goes.
class BareXServer {
public:
    explicit BareXServer(const std::string& folder)
    {
        const std::string display_file = folder + "/display";
        const CommandRun started =
            RunCommand("Xvfb -displayfd 3 -screen 0 " + std::to_string(kScreenWidth) + "x" +
                       std::to_string(kScreenHeight) + "x24 -nolisten tcp 3>" +
                       ShellQuoted(display_file) + " >/dev/null 2>&1 & echo $!");
        pid_ = started.output.substr(0, started.output.find('\n'));
        for (int i = 0; i < 200 && display_.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::string text = ReadBytes(display_file);
            if (!text.empty() && text.back() == '\n')
                display_ = ":" + text.substr(0, text.size() - 1);
        }
    }
    ~BareXServer()
    {
        if (!pid_.empty())
            RunCommand("kill " + pid_ + " 2>/dev/null; wait " + pid_ + " 2>/dev/null");
    }
    BareXServer(const BareXServer&) = delete;
    BareXServer& operator=(const BareXServer&) = delete;

    const std::string& Display() const { return display_; }

private:
    std::string pid_;
    std::string display_;
};

// Width and height of a PNG file from its header; 0 x 0 when it is none.
std::pair<int, int> PngSize(const std::string& path)
{
    const std::string bytes = ReadBytes(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto number = [&bytes](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = value * 256 + static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return {number(16), number(20)};
}

TEST(KioskWindow, FillsTheScreenWithoutAWindowManager)
{
    if (!HaveProgram("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed";
    StationSession session;
    Settings settings;
    settings.special_formats_on = true;
    settings.special_formats[0] = {"Panorama", 1795, 1205, 1, false};
    settings.special_format_count = 1;
    session.WriteStationSettings(settings);
    TempFolder folder;
    BareXServer server(folder.Path());
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    struct Case {
        const char* what;
        const char* options;
    } cases[] = {
        {"station", ""},
        {"fixed format (borderless)", "--fixed Panorama"},
    };
    for (const Case& c : cases) {
        const std::string shot = folder / "window.png";
        std::remove(shot.c_str());
        WriteBytes(folder / "script.txt", "screenshot " + shot + "\n");
        // The X libraries keep their connection data to the end; the leak checker looks at the
        // station in every offscreen run.
        const CommandRun run = RunCommand(
            "DISPLAY=" + server.Display() + " QT_QPA_PLATFORM=xcb " +
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" " + ShellQuoted(KIVRANO_TOOL) +
            " operate --maximised --base " + ShellQuoted(session.Base()) + " " + c.options + " " +
            ShellQuoted(folder / "script.txt") + " 2>&1");
        EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.output;
        EXPECT_EQ(PngSize(shot), std::make_pair(kScreenWidth, kScreenHeight)) << c.what;
    }
}

}  // namespace
}  // namespace kivrano::test
