// The program's own parts behind the station's dispatch.
#include "app/station/features.h"

#include "app/editor/editor_host.h"
#include "app/save/save_photos.h"
#include "app/settings_mask/settings_mask.h"
#include "app/sheets/print_sheets.h"
#include "app/station/station.h"

namespace kivrano {

StationFeatures& Features()
{
    static StationFeatures features;
    return features;
}

void InstallStationFeatures()
{
    StationFeatures& features = Features();
    features.print_sheets = [](AppState& state) {
        return PrintSheets(state, [] { Station::Instance().ShowPage(); });
    };
    features.save_photos = SavePhotos;
    features.open_settings = OpenSettingsMask;
    InstallEditorFeatures(features);
}

}  // namespace kivrano
