// The logo and the certificate of the settings mask: a chosen picture is fitted into its place
// (the logo 1100 x 275 at the top, the certificate 412 x 400 centred), kept as a work file in tmp
// with a small preview, and copied into the ini folder or deleted when the settings are saved.
#pragma once

#include <string>

namespace kivrano {

struct SettingsPicture {
    const char* kept_name;     // in ini: "logo.bmp" or "zertifikat.bmp"
    const char* work_name;     // in tmp
    const char* preview_name;  // in tmp
    int width;                 // the picture's place
    int height;
    bool centred_vertically;  // the certificate is centred, the logo sits at the top
    int preview_side;         // longer side of the preview
};

extern const SettingsPicture kLogoPicture;
extern const SettingsPicture kCertificatePicture;

// Makes the work file and its preview from a chosen picture file. False when the file cannot be
// decoded or the work files cannot be written; the old work files are then left as they were.
bool MakeWorkPicture(const SettingsPicture& kind, const std::string& chosen_file);

// Copies the kept picture of ini into the work files (opening the mask). False when there is none.
bool LoadKeptPicture(const SettingsPicture& kind);

// Deletes the work file and its preview.
void DeleteWorkPicture(const SettingsPicture& kind, bool preview_too = true);

// True while a work file exists (the picture is on).
bool HasWorkPicture(const SettingsPicture& kind);

// The preview's path in tmp.
std::string PreviewPath(const SettingsPicture& kind);

// Saving: the work file is copied over the kept picture, or the kept picture is deleted when there
// is no work file. Returns the name the settings keep ("" when off), or nullptr on failure.
const char* KeepWorkPicture(const SettingsPicture& kind);

}  // namespace kivrano
