// The editor's display picture (see display_picture.h).
#include "app/editor/display_picture.h"

#include "app/core/photo_pipeline.h"

namespace kivrano {

BaseOutcome BuildBasePicture(const BaseRequest& request, CPicture& base)
{
    BaseOutcome outcome;
    if (base.Load(request.photo_path, request.rotation, true) != 0) {
        base.Release();
        return outcome;
    }
    outcome.loaded_width = base.Width();
    outcome.loaded_height = base.Height();
    base.CorrectAutoSharpen(request.sharpness, request.tone_correction);
    if (request.pad && request.format_width > 0 && request.format_height > 0 &&
        PadToAspect(base, request.format_width, request.format_height) == 0) {
        outcome.padded =
            base.Width() != outcome.loaded_width || base.Height() != outcome.loaded_height;
    }
    base.FitSquare(kDisplaySide);
    outcome.result = base.Save(request.base_path, FileSync::kWorkingFile) == 0 ? BaseResult::kReady
                                                                            : BaseResult::kNotSaved;
    return outcome;
}

void MakeTonedPicture(const std::string& base_path, const CPicture& fallback,
                      const CorrectionValues& values, CPicture& shown)
{
    if (base_path.empty() || shown.Load(base_path, 0, true) != 0)
        shown.CopyFrom(fallback);
    ApplyToneAndRotation(shown, values);
}

}  // namespace kivrano
