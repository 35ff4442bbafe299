// The station as the host of the editor, the scaling mask and the settings mask, the program's
// one editor and scaling mask, and the station's table of parts.
#include "app/composition/station_parts.h"

#include "app/editor/editor_host.h"
#include "app/editor/photo_editor.h"
#include "app/editor/scaling_mask.h"
#include "app/save/save_photos.h"
#include "app/settings_mask/settings_mask.h"
#include "app/sheets/print_sheets.h"
#include "app/station/features.h"
#include "app/station/station.h"
#include "app/station/usb_start.h"

namespace kivrano {

namespace {

class StationHost : public EditorHost, public SettingsMaskHost {
public:
    AppState& State() override { return Station::Instance().State(); }
    void StopThumbnailWorker() override { Station::Instance().StopThumbnailWorker(); }
    void CloseMainMasks() override { Station::Instance().CloseMainMasks(); }
    void OpenMainMasks() override { Station::Instance().OpenMainMasks(); }
    void ResetAllCrops() override { Station::Instance().ResetAllCrops(); }
    std::string DriveLetterHint(const std::string& excludedLetters) override
    {
        return kivrano::DriveLetterHint(excludedLetters);
    }
};

StationHost& TheStationHost()
{
    static StationHost host;
    return host;
}

}  // namespace

PhotoEditor& TheEditor()
{
    static PhotoEditor editor(TheStationHost());
    return editor;
}

bool OpenEditor(int entry)
{
    return TheEditor().Open(entry);
}

void OpenScalingMask()
{
    static ScalingMask mask(TheStationHost());
    mask.Open();
}

void OpenStationSettings()
{
    OpenSettingsMask(TheStationHost());
}

void InstallStationFeatures()
{
    StationFeatures& features = Features();
    features.open_editor = [](int entry) { OpenEditor(entry); };
    features.open_scaling_mask = [] { OpenScalingMask(); };
    features.print_sheets = [](AppState& state) {
        return PrintSheets(state, [] { Station::Instance().ShowPage(); });
    };
    features.save_photos = SavePhotos;
    features.open_settings = OpenStationSettings;
}

}  // namespace kivrano
