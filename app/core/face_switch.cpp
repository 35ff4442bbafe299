// Reading and writing gesicht.txt in the ini folder with the house's settings-file rules.
#include "app/core/face_switch.h"

#include "system/files.h"
#include "system/program_folders.h"
#include "system/text.h"
#include "system/text_file.h"

#include <string>

namespace kivrano {

namespace {

std::string SwitchPath()
{
    return FolderPath(kFaceSwitchFileName, kFolderIni);
}

}  // namespace

bool ReadFaceSwitch()
{
    const std::string path = SwitchPath();
    if (!IsPlainTextFile(path))
        return true;
    FilePtr file = FileOpen(path, "rb");
    if (!file)
        return true;
    std::string line;
    ReadConfigLine(file.get(), line, 300);
    Trim(line);
    return line != "0";
}

int WriteFaceSwitch(bool on)
{
    return WriteFileAtomically(SwitchPath(), SettingsFileBytes(on ? "1\n" : "0\n"));
}

}  // namespace kivrano
