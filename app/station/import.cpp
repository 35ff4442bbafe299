// Bringing photos into the list: from the removable drive or from a folder, through the file
// dialog with the picture filter, at most 500 files a time and 300 entries in all.
#include "app/core/entry_thumbnail.h"
#include "app/station/station.h"
#include "app/station/usb_start.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/show_message.h"
#include "system/encoding.h"
#include "system/files.h"
#include "system/paths.h"
#include "system/program_folders.h"
#include "system/text_file.h"

#include <memory>

namespace kivrano {

namespace {

constexpr const char* kPictureFilter =
    "Bild-Dateien (*.jpg;*.bmp;*.gif;*.tif)|*.jpg; *.bmp; *.gif; *.tif|JPEG-Dateien (*.jpg)|*.jpg|"
    "BITMAP-Dateien (*.bmp)|*.bmp|GIF-Dateien (*.gif)|*.gif|TIFF-Dateien (*.tif)|*.tif||";
constexpr const char* kNoUsbDrive = "... derzeit ist kein Laufwerk an 'USB' angeschlossen !";
constexpr const char* kLastFolderFile = "diropen.tmp";
constexpr int kMaxChosenFiles = 500;
constexpr int kChosenNameWidth = 300;  // 299 characters and the terminator
constexpr std::size_t kMaxLastFolderCharacters = 99;

std::vector<std::string> ChoosePhotos(const std::string& start_folder)
{
    auto names =
        std::make_unique<char[]>(static_cast<std::size_t>(kMaxChosenFiles) * kChosenNameWidth);
    const int chosen = ChooseFiles(kPictureFilter, true, names.get(), kMaxChosenFiles,
                                   kChosenNameWidth, true, start_folder);
    std::vector<std::string> paths;
    for (int i = 0; i < chosen; ++i)
        paths.emplace_back(names.get() + static_cast<std::size_t>(i) * kChosenNameWidth);
    return paths;
}

std::string LastFolder()
{
    std::string line;
    FilePtr file = FileOpen(FolderPath(kLastFolderFile, kFolderTemporary), "rb");
    if (!file || ReadLine(file.get(), line, static_cast<int>(kMaxLastFolderCharacters) + 1) != 0)
        return {};
    return line;
}

void RememberFolder(const std::string& first_photo)
{
    WriteFileAtomically(FolderPath(kLastFolderFile, kFolderTemporary),
                        Utf8ToWindows1252(FolderOf(first_photo)) + "\n");
}

}  // namespace

int Station::AddPhotos(const std::vector<std::string>& paths)
{
    StopThumbnailWorker();
    PhotoList& list = state_.list;
    int added = 0;
    for (const std::string& path : paths) {
        if (list.count >= kMaxPhotos)
            break;
        if (path.empty() || path.size() > kMaxPhotoPathCharacters)
            continue;
        PhotoEntry& entry = list.entries[static_cast<std::size_t>(list.count)];
        entry = PhotoEntry{};
        entry.file_path = path;
        entry.rotation =
            state_.mode == FormatMode::SpecialFormat ? 0 : state_.settings.default_rotation;
        entry.thumbnail_path = ThumbnailPath(list.count);
        ++list.count;
        ++added;
    }
    list.auto_correction_on = true;
    ShowPage();
    return added;
}

void Station::ImportFromUsb()
{
    const std::string start = UsbStartFolder(state_.settings.excluded_usb_letters);
    if (start.empty()) {
        ShowMessage(kNoUsbDrive, kMessageOk | kMessageIconExclamation);
        return;
    }
    const std::vector<std::string> paths = ChoosePhotos(start);
    if (!paths.empty())
        AddPhotos(paths);
}

void Station::ImportFromFolder()
{
    const std::vector<std::string> paths = ChoosePhotos(LastFolder());
    if (paths.empty())
        return;
    RememberFolder(paths.front());
    AddPhotos(paths);
}

}  // namespace kivrano
