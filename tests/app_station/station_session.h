// Runs the station offscreen through `kivrano-tool operate` in a fresh program folder, with
// photos made for the test, and reads back what the script printed.
#pragma once

#include "app/settings/settings.h"
#include "image/picture.h"
#include "system/program_folders.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace kivrano::test {

class StationSession {
public:
    // A plain photo of width x height pixels in the photo folder; returns its path.
    std::string MakePhoto(const std::string& name, int width, int height,
                          std::uint32_t colour = 0x806040)
    {
        CPicture picture;
        picture.CreateBlank(width, height, colour);
        for (int x = 0; x < width / 4; ++x)  // a dark mark at the top left shows the turn
            for (int y = 0; y < height / 8; ++y)
                picture.SetPixel(x, y, 0x000000);
        const std::string path = photos_ / name;
        EXPECT_EQ(picture.Save(path), 0) << path;
        return path;
    }

    // A file that ends like a photo but holds no picture.
    std::string MakeBrokenPhoto(const std::string& name)
    {
        const std::string path = photos_ / name;
        WriteBytes(path, "\xFF\xD8\xFF\xE0 not a picture");
        return path;
    }

    // Writes init.txt and format.txt of the program folder.
    void WriteStationSettings(Settings settings)
    {
        SetBaseFolder(base_.Path());
        ASSERT_EQ(WriteSettings(settings), 0);
    }

    const std::string& Base() const { return base_.Path(); }
    std::string PhotoFolder() const { return photos_.Path(); }
    std::string TmpFile(const std::string& name) const { return base_ / ("tmp/" + name); }

    // Runs the script lines; the exit code and everything printed.
    CommandRun Operate(const std::vector<std::string>& lines, const std::string& options = {})
    {
        std::string script;
        for (const std::string& line : lines)
            script += line + "\n";
        const std::string script_path = photos_ / "script.txt";
        WriteBytes(script_path, script);
        return RunCommand(ToolCommand("operate --base " + ShellQuoted(base_.Path()) + " " +
                                      options + " " + ShellQuoted(script_path) + " 2>/dev/null"));
    }

private:
    TempFolder base_;
    TempFolder photos_;
};

// "choose P1 P2 ..." for the file dialog.
inline std::string ChooseLine(const std::vector<std::string>& paths)
{
    std::string line = "choose";
    for (const std::string& path : paths)
        line += " \"" + path + "\"";
    return line;
}

// The lines of the output that start with `prefix`.
inline std::vector<std::string> LinesStarting(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}

// The value of "key=" in entry line `entry` of the last state printed.
inline std::string EntryField(const std::string& output, int entry, const std::string& key)
{
    const std::vector<std::string> lines =
        LinesStarting(output, "entry " + std::to_string(entry) + ":");
    if (lines.empty())
        return "(no entry)";
    const std::string& line = lines.back();
    const std::size_t at = line.find(" " + key + "=");
    if (at == std::string::npos)
        return "(no field)";
    const std::size_t start = at + key.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
}

// The value after "key: " in the last state printed.
inline std::string StateValue(const std::string& output, const std::string& key)
{
    const std::vector<std::string> lines = LinesStarting(output, key + ": ");
    return lines.empty() ? "(none)" : lines.back().substr(key.size() + 2);
}

}  // namespace kivrano::test
