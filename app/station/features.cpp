// The program's own parts behind the station's dispatch.
#include "app/station/features.h"

namespace kivrano {

StationFeatures& Features()
{
    static StationFeatures features;
    return features;
}

void InstallStationFeatures()
{
    StationFeatures& features = Features();
    (void)features;
}

}  // namespace kivrano
