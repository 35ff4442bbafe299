// The editor's display picture, made in two stages. The base stage loads the photo (with its
// quarter turns and EXIF orientation), sharpens and tone-corrects it at full size, pads it for
// fit-in, fits it into 550 x 550 and saves it as zoom_tmp.bmp in the tmp folder. The tone stage
// applies the remaining corrections and the fine rotation to a fresh copy of the base, so the
// value buttons redo only that cheap stage.
#pragma once

#include "app/settings/correction_values.h"
#include "image/picture.h"

#include <string>

namespace kivrano {

inline constexpr int kDisplaySide = 550;
inline constexpr const char* kZoomFileName = "zoom_tmp.bmp";

struct BaseRequest {
    std::string photo_path;
    int rotation = 0;  // quarter turns clockwise, 0..3
    int sharpness = 0;
    bool tone_correction = false;
    bool pad = false;  // fit-in: pad to the format's aspect before fitting
    int format_width = 0;
    int format_height = 0;
    std::string base_path;  // where the base stage is saved (zoom_tmp.bmp)
};

enum class BaseResult {
    kReady,           // the base picture is made and saved
    kNotSaved,        // made, but the file could not be written (the picture is still usable)
    kPhotoUnreadable  // the photo could not be loaded: no picture
};

struct BaseOutcome {
    BaseResult result = BaseResult::kPhotoUnreadable;
    bool padded = false;   // fit-in padding added white beside the photo
    int loaded_width = 0;  // the photo as loaded and turned, before padding and fitting
    int loaded_height = 0;
};

// Builds the base stage into `base`.
BaseOutcome BuildBasePicture(const BaseRequest& request, CPicture& base);

// The displayed picture: the saved base file loaded again (EXIF flag on) and corrected with the
// tone values and the fine rotation. With an empty `base_path` (the base stage could not be saved,
// and an older zoom_tmp.bmp may still lie there) or a file that cannot be read, `fallback` (the
// base kept in memory) is used, so a tmp folder that cannot be written costs the file, not the
// picture.
void MakeTonedPicture(const std::string& base_path, const CPicture& fallback,
                      const CorrectionValues& values, CPicture& shown);

}  // namespace kivrano
