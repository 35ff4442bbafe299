// The logo and certificate pictures of the settings mask and their work files.
#include "app/settings_mask/settings_pictures.h"

#include "image/picture.h"
#include "system/files.h"
#include "system/program_folders.h"

namespace kivrano {

const SettingsPicture kLogoPicture{
    "logo.bmp", "logo_tmp.bmp", "logo_tmp_thumb.bmp", 1100, 275, false, 300};
const SettingsPicture kCertificatePicture{
    "zertifikat.bmp", "zertifikat_tmp.bmp", "zertifikat_tmp_thumb.bmp", 412, 400, true, 103};

namespace {

std::string WorkPath(const SettingsPicture& kind)
{
    return FolderPath(kind.work_name, kFolderTemporary);
}

std::string KeptPath(const SettingsPicture& kind)
{
    return FolderPath(kind.kept_name, kFolderIni);
}

bool SavePreview(const SettingsPicture& kind, CPicture& picture)
{
    return picture.FitSquare(kind.preview_side) == 0 && picture.Save(PreviewPath(kind)) == 0;
}

}  // namespace

std::string PreviewPath(const SettingsPicture& kind)
{
    return FolderPath(kind.preview_name, kFolderTemporary);
}

bool MakeWorkPicture(const SettingsPicture& kind, const std::string& chosen_file)
{
    CPicture picture;
    if (picture.Load(chosen_file, 0, true) != 0 ||
        picture.Fit(kind.width, kind.height, false, false, true) != 0)
        return false;
    if (picture.Width() < kind.width || picture.Height() < kind.height) {
        CPicture place;
        if (place.CreateBlank(kind.width, kind.height) != 0)
            return false;
        const int top = kind.centred_vertically ? (kind.height - picture.Height()) / 2 : 0;
        place.Paste(picture, (kind.width - picture.Width()) / 2, top);
        picture = std::move(place);
    }
    DeleteWorkPicture(kind);
    return picture.Save(WorkPath(kind)) == 0 && SavePreview(kind, picture);
}

bool LoadKeptPicture(const SettingsPicture& kind)
{
    if (!FileExists(KeptPath(kind)) || CopyOneFile(KeptPath(kind), WorkPath(kind)) != 0)
        return false;
    CPicture picture;
    if (picture.LoadScaled(WorkPath(kind), kind.preview_side, 0, true) != 0)
        return false;
    return picture.Save(PreviewPath(kind)) == 0;
}

void DeleteWorkPicture(const SettingsPicture& kind, bool preview_too)
{
    RemoveFile(WorkPath(kind));
    if (preview_too)
        RemoveFile(PreviewPath(kind));
}

bool HasWorkPicture(const SettingsPicture& kind)
{
    return FileExists(WorkPath(kind));
}

const char* KeepWorkPicture(const SettingsPicture& kind)
{
    if (HasWorkPicture(kind))
        return CopyOneFile(WorkPath(kind), KeptPath(kind)) == 0 ? kind.kept_name : nullptr;
    if (FileExists(KeptPath(kind)) && !RemoveFile(KeptPath(kind)))
        return nullptr;
    return "";
}

}  // namespace kivrano
