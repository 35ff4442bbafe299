// The station as the host of the editor and the scaling mask, and the program's one editor and
// scaling mask.
#include "app/editor/editor_host.h"
#include "app/editor/photo_editor.h"
#include "app/editor/scaling_mask.h"
#include "app/station/features.h"
#include "app/station/station.h"

namespace kivrano {

namespace {

class StationHost : public EditorHost {
public:
    AppState& State() override { return Station::Instance().State(); }
    void StopThumbnailWorker() override { Station::Instance().StopThumbnailWorker(); }
    void CloseMainMasks() override { Station::Instance().CloseMainMasks(); }
    void OpenMainMasks() override { Station::Instance().OpenMainMasks(); }
    void ResetAllCrops() override { Station::Instance().ResetAllCrops(); }
};

}  // namespace

EditorHost& StationEditorHost()
{
    static StationHost host;
    return host;
}

PhotoEditor& TheEditor()
{
    static PhotoEditor editor(StationEditorHost());
    return editor;
}

bool OpenEditor(int entry)
{
    return TheEditor().Open(entry);
}

void OpenScalingMask()
{
    static ScalingMask mask(StationEditorHost());
    mask.Open();
}

void InstallEditorFeatures(StationFeatures& features)
{
    features.open_editor = [](int entry) { OpenEditor(entry); };
    features.open_scaling_mask = [] { OpenScalingMask(); };
}

}  // namespace kivrano
