// The editor and scaling-mask widget tests: a main window (from the mask tests' fixture), a host
// that records what the editor asks of the station, scripted dialogs, a program folder of its own
// and photos made for each test.
#pragma once

#include "app/editor/editor_host.h"
#include "image/picture.h"
#include "mask/dialogs/scripted_dialogs.h"
#include "mask/elements/element.h"
#include "system/program_folders.h"
#include "tests/mask/mask_fixture.h"
#include "tests/support/temp_folder.h"

#include <QImage>

#include <memory>
#include <string>

namespace kivrano::test {

class RecordingHost : public EditorHost {
public:
    AppState& State() override { return state; }
    void StopThumbnailWorker() override { ++stopped; }
    void CloseMainMasks() override { ++closed; }
    void OpenMainMasks() override { ++opened; }
    void ResetAllCrops() override { ++resets; }

    AppState state;
    int stopped = 0;
    int closed = 0;
    int opened = 0;
    int resets = 0;
};

class EditorFixture : public MaskFixture {
protected:
    void SetUp() override
    {
        MaskFixture::SetUp();
        MaskManager::Instance().Options().functionKeyBar = false;  // as the program runs
        window->LayoutBars();
        window->resize(1280, 900);
        Settle();
        SetBaseFolder(folder.Path());
        scoped = std::make_unique<ScopedDialogService>(dialogs);
    }

    void TearDown() override
    {
        scoped.reset();
        MaskFixture::TearDown();
        SetBaseFolder("");
    }

    // A photo file of width x height in mid grey with a darker left half, so corrections and
    // turns show in its pixels.
    std::string MakePhoto(const std::string& name, int width, int height)
    {
        CPicture picture;
        picture.CreateBlank(width, height, 0x808080);
        CPicture half;
        half.CreateBlank(width / 2, height, 0x404040);
        picture.Paste(half, 0, 0);
        const std::string path = folder / name;
        EXPECT_EQ(picture.Save(path), 0);
        return path;
    }

    // Appends an entry for `path` with its photo size and a thumbnail size of longer side 180.
    PhotoEntry& AddEntry(const std::string& path, int width, int height)
    {
        PhotoList& list = host.state.list;
        PhotoEntry& entry = list.entries[static_cast<std::size_t>(list.count++)];
        entry.file_path = path;
        entry.photo_width = width;
        entry.photo_height = height;
        entry.thumb_width = width >= height ? 180 : width * 180 / height;
        entry.thumb_height = width >= height ? height * 180 / width : 180;
        return entry;
    }

    std::string ZoomFile() const { return folder / "tmp/zoom_tmp.bmp"; }

    std::string TextOf(CMask* mask, int element) const
    {
        CElement* window = ElementWindow(mask, element);
        return window ? window->Text() : "<no element>";
    }

    TempFolder folder;
    RecordingHost host;
    ScriptedDialogs dialogs;
    std::unique_ptr<ScopedDialogService> scoped;
};

}  // namespace kivrano::test
