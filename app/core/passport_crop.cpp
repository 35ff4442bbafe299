// The passport crop with the passport formats' numbers, and an entry's two crops.
#include "app/core/passport_crop.h"

namespace kivrano {

PassportCrop PassportCropFor(int width, int height, const FaceFeatures& face)
{
    return CropForHead(width, height, face, kPassportFrame);
}

EntryCrops PassportEntryCrops(int width, int height, int thumbWidth, int thumbHeight,
                              const FaceFeatures& face)
{
    const PassportCrop crop = PassportCropFor(width, height, face);
    EntryCrops crops;
    crops.full = crop.crop;
    crops.byFace = crop.byFace;
    crops.moved = crop.moved;
    crops.thumbnail = crop.byFace ? ScaleCrop(crop.crop, width, height, thumbWidth, thumbHeight)
                                  : CentredCrop(thumbWidth, thumbHeight, kPassportFrame.width,
                                                kPassportFrame.height);
    return crops;
}

}  // namespace kivrano
