// Running the selfie-segmentation model on a picture (see background_replace.h). Stand-in until
// the model loader is in: no model, so nothing is replaced.
#include "face/background_replace.h"

namespace kivrano {

bool PersonSegmentationAvailable()
{
    return false;
}

bool PersonProbability(const CPicture&, std::vector<float>& probability, int& size)
{
    probability.clear();
    size = 0;
    return false;
}

}  // namespace kivrano
