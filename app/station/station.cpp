// The station's start, the two main masks and the dispatch of their events.
#include "app/station/station.h"

#include "app/core/face_switch.h"
#include "app/station/features.h"
#include "app/station/main_masks.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/show_message.h"
#include "mask/elements/combo_text.h"
#include "mask/elements/picture_button.h"
#include "mask/elements/push_button.h"
#include "mask/lang/load_mask.h"
#include "mask/ui/mask_frame.h"
#include "mask/ui/mask_manager.h"

#include <QCoreApplication>
#include <QWidget>

namespace kivrano {

namespace {

constexpr int kEventPressed = 13;
constexpr const char* kNothingChosen = "Sie haben noch keine Bilder ausgewählt (Stückzahl = 0) !";

CMask* OpenMainMask(int mask_id, MaskCallback callback)
{
    MaskManager& manager = MaskManager::Instance();
    CMask* mask = manager.OpenMask(std::move(callback), false);
    if (!mask)
        return nullptr;
    if (LoadMask(*mask, mask_id, "", 0, 0) != kLoadMaskRead || BuildMask(mask) != 0) {
        manager.CloseTopMask();
        return nullptr;
    }
    return mask;
}

void SetShown(CMask* mask, int element, bool shown)
{
    if (CElement* window = ElementWindow(mask, element)) {
        window->SetElementEnabled(shown);
        window->SetElementVisible(shown);
    }
}

void SetEnabled(CMask* mask, int element, bool enabled)
{
    if (CElement* window = ElementWindow(mask, element))
        window->SetElementEnabled(enabled);
}

}  // namespace

Station& Station::Instance()
{
    static Station station;
    return station;
}

bool Station::Start(const std::string& fixed_format_name)
{
    ClearPhotoList(state_);
    ReadSettings(state_.settings, state_.auto_correction, state_.base_corrections);
    state_.fixed_format_mode = false;
    int fixed_index = -1;
    if (!fixed_format_name.empty()) {
        for (int i = 0; i < state_.settings.special_format_count && i < kMaxSpecialFormats; ++i) {
            if (state_.settings.special_formats[static_cast<std::size_t>(i)].name ==
                fixed_format_name) {
                fixed_index = i;
                break;
            }
        }
        if (fixed_index < 0) {
            start_result_ = -1;
            return false;
        }
        state_.fixed_format_mode = true;
        state_.settings.fixed_format_mode = true;
        state_.settings.fixed_format_index = fixed_index;
        state_.base_corrections = state_.auto_correction;
    }
    state_.face_finding = ReadFaceSwitch();
    state_.portrait_width = state_.settings.print_format_y;
    state_.portrait_height = state_.settings.print_format_x;
    state_.mode = FormatMode::EuPassport;
    state_.selected_special_format = -1;
    if (state_.fixed_format_mode) {
        state_.mode = FormatMode::SpecialFormat;
        state_.selected_special_format = fixed_index;
    }
    OpenMainMasks();
    start_result_ = 1;
    return true;
}

void Station::OpenMainMasks()
{
    const auto callback = [this](int slot, int element, int code) {
        OnMaskEvent(slot, element, code);
    };
    panel_ = OpenMainMask(kPanelMaskId, callback);
    if (panel_)
        SetUpPanel();
    page_ = OpenMainMask(kPageMaskId, callback);
    ShowPage();
    if (panel_)
        ShowMask(panel_);
    if (page_)
        ShowMask(page_);
}

void Station::CloseMainMasks()
{
    StopThumbnailWorker();
    MaskManager& manager = MaskManager::Instance();
    for (CMask* mask : {page_, panel_}) {
        if (mask && manager.TopSlot() >= 0 && manager.MaskAt(manager.TopSlot()) == mask)
            manager.CloseTopMask();
    }
    panel_ = nullptr;
    page_ = nullptr;
}

void Station::SetUpPanel()
{
    const Settings& settings = state_.settings;
    const bool specials_on = settings.special_formats_on && settings.special_format_count > 0;
    // A station locked to its format keeps it, whatever init.txt says of the special formats:
    // every format button is hidden there, so a fallback could not be corrected.
    if (!specials_on && state_.mode == FormatMode::SpecialFormat && !state_.fixed_format_mode)
        state_.mode = FormatMode::EuPassport;
    if (!specials_on) {
        SetShown(panel_, panel::kSpecialFormat, false);
        SetShown(panel_, panel::kSpecialList, false);
    }
    if (auto* list = Element<CComboText>(panel_, panel::kSpecialList)) {
        std::vector<std::string> names;
        for (int i = 0; i < settings.special_format_count && i < kMaxSpecialFormats; ++i)
            names.push_back(settings.special_formats[static_cast<std::size_t>(i)].name);
        list->Fill(names, state_.selected_special_format);
        list->SetListClosedFunction([this](int) {
            if (auto* combo = Element<CComboText>(panel_, panel::kSpecialList))
                ChooseSpecialFormat(combo->GetSelection());
        });
        if (specials_on)
            list->SetElementEnabled(state_.mode == FormatMode::SpecialFormat);
    }
    ShowFormatButtons();
    if (state_.fixed_format_mode) {
        for (int element : {panel::kSettings, panel::kSpecialList, panel::kSave})
            SetShown(panel_, element, false);
        for (int mode = 0; mode < 4; ++mode)
            SetShown(panel_, panel::kEuPassport + mode, false);
        if (MaskRuntime* runtime = MaskManager::Instance().RuntimeOf(panel_)) {
            if (CGroupBox* group = runtime->StaticWindow(panel::kFormatGroup))
                group->hide();
        }
    }
}

// A disabled format button is the pressed one.
void Station::ShowFormatButtons()
{
    if (!panel_ || state_.fixed_format_mode)
        return;
    const bool specials_on =
        state_.settings.special_formats_on && state_.settings.special_format_count > 0;
    for (int mode = 0; mode < 4; ++mode) {
        if (mode == 3 && !specials_on)
            continue;
        SetEnabled(panel_, panel::kEuPassport + mode, mode != static_cast<int>(state_.mode));
    }
}

void Station::OnMaskEvent(int slot, int element, int code)
{
    if (code != kEventPressed)
        return;
    CMask* mask = MaskManager::Instance().MaskAt(slot);
    if (mask && mask == panel_)
        OnPanelPressed(element);
    else if (mask && mask == page_)
        OnPagePressed(element);
}

void Station::OnPanelPressed(int element)
{
    StationFeatures& features = Features();
    switch (element) {
        case panel::kImportUsb: ImportFromUsb(); break;
        case panel::kImportFolder: ImportFromFolder(); break;
        case panel::kClear:
            StopThumbnailWorker();
            ClearPhotoList(state_);
            ShowPage();
            break;
        case panel::kPrint: PressPrint(); break;
        case panel::kSettings:
            if (features.open_settings)
                features.open_settings();
            break;
        case panel::kEnd:
            StopThumbnailWorker();
            QCoreApplication::exit(1);
            break;
        case panel::kEuPassport:
        case panel::kEuPassport + 1:
        case panel::kEuPassport + 2:
            SwitchFormat(static_cast<FormatMode>(element - panel::kEuPassport));
            break;
        case panel::kSpecialFormat: SwitchFormat(FormatMode::SpecialFormat); break;
        case panel::kSave:
            // Saving reads and may write crops, like printing: the worker waits meanwhile.
            StopThumbnailWorker();
            if (features.save_photos)
                features.save_photos(state_);
            ShowPage();
            break;
        default: break;
    }
}

void Station::PressPrint()
{
    int total = 0;
    for (int i = 0; i < state_.list.count; ++i)
        total += state_.list.entries[static_cast<std::size_t>(i)].print_count;
    if (total == 0) {
        ShowMessage(kNothingChosen, kMessageOk | kMessageIconInformation);
        return;
    }
    StopThumbnailWorker();
    if (Features().print_sheets)
        Features().print_sheets(state_);
    ShowPage();
}

void Station::SetDefaultRotations()
{
    for (int i = 0; i < state_.list.count; ++i)
        state_.list.entries[static_cast<std::size_t>(i)].rotation =
            state_.settings.default_rotation;
}

// Entering the special format turns every photo whose orientation differs from the format's.
void Station::ApplyRotationsForSpecialFormat()
{
    const int index = state_.selected_special_format;
    if (index < 0 || index >= kMaxSpecialFormats)
        return;
    const SpecialFormat& format = state_.settings.special_formats[static_cast<std::size_t>(index)];
    const bool format_upright = format.pixel_y >= format.pixel_x;
    for (int i = 0; i < state_.list.count; ++i) {
        PhotoEntry& entry = state_.list.entries[static_cast<std::size_t>(i)];
        const bool turn = format_upright ? entry.photo_height < entry.photo_width
                                         : entry.photo_width < entry.photo_height;
        entry.rotation = turn ? 1 : 0;
    }
}

void Station::SwitchFormat(FormatMode mode)
{
    StopThumbnailWorker();
    const bool specials_on =
        state_.settings.special_formats_on && state_.settings.special_format_count > 0;
    auto* list = Element<CComboText>(panel_, panel::kSpecialList);
    if (mode == FormatMode::SpecialFormat) {
        if (!specials_on)
            return;
        if (list) {
            list->SetElementEnabled(true);
            state_.selected_special_format = list->GetSelection();
        }
        if (state_.selected_special_format < 0) {
            state_.selected_special_format = 0;
            if (list)
                list->SetSelection(0);
        }
        if (state_.mode != FormatMode::SpecialFormat && state_.list.count > 0)
            ApplyRotationsForSpecialFormat();
    } else {
        if (state_.mode == FormatMode::SpecialFormat && state_.list.count > 0)
            SetDefaultRotations();
        if (specials_on && list) {
            list->SetSelection(-1);
            list->SetElementEnabled(false);
        }
    }
    state_.mode = mode;
    ShowFormatButtons();
    ResetAllCrops();
}

void Station::ChooseSpecialFormat(int index)
{
    // Closing the list on the format already chosen changes nothing: the crops stay.
    if (index < 0 || index >= state_.settings.special_format_count ||
        index == state_.selected_special_format)
        return;
    StopThumbnailWorker();
    state_.selected_special_format = index;
    ResetAllCrops();
    const SpecialFormat& format = state_.settings.special_formats[static_cast<std::size_t>(index)];
    if ((format.pixel_x == 0 || format.pixel_y == 0) && Features().open_scaling_mask)
        Features().open_scaling_mask();
}

void Station::ResetAllCrops()
{
    StopThumbnailWorker();
    EmptyCrops(state_, false);
    ShowPage();
}

void Station::ResetDefaultCrops()
{
    StopThumbnailWorker();
    EmptyCrops(state_, true);
    ShowPage();
}

}  // namespace kivrano
