// The station's table of parts.
#include "app/station/features.h"

namespace kivrano {

StationFeatures& Features()
{
    static StationFeatures features;
    return features;
}

}  // namespace kivrano
