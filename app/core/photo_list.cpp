// The photo list's page arithmetic, format sizes and default crops.
#include "app/core/photo_list.h"

#include "app/core/passport_crop.h"

#include <cmath>
#include <utility>

namespace kivrano {

void ClearPhotoList(AppState& state)
{
    state.list = PhotoList{};
}

int PageCount(int count)
{
    return count > 0 ? (count - 1) / kThumbnailsPerPage + 1 : 0;
}

int EntryOfSlot(const AppState& state, int slot)
{
    if (slot < 0 || slot >= kThumbnailsPerPage)
        return -1;
    const int index = state.list.current_page * kThumbnailsPerPage + slot;
    return index >= 0 && index < state.list.count ? index : -1;
}

namespace {

const SpecialFormat* SelectedFormat(const AppState& state)
{
    const int index = state.selected_special_format;
    if (index < 0 || index >= kMaxSpecialFormats)
        return nullptr;
    return &state.settings.special_formats[static_cast<std::size_t>(index)];
}

// The selected special format's size, exchanged when asked, the free size when a side is 0.
void SpecialFormatSize(const AppState& state, bool exchanged, int& width, int& height)
{
    const SpecialFormat* format = SelectedFormat(state);
    width = format ? format->pixel_x : 0;
    height = format ? format->pixel_y : 0;
    if (exchanged)
        std::swap(width, height);
    if (width <= 0 || height <= 0) {
        width = state.list.free_width;
        height = state.list.free_height;
    }
}

}  // namespace

void FormatSize(const AppState& state, const PhotoEntry& entry, int& width, int& height)
{
    switch (state.mode) {
        case FormatMode::EuPassport:
        case FormatMode::PrivatePassport:
            width = kPassportWidth;
            height = kPassportHeight;
            return;
        case FormatMode::Portrait:
            width = state.portrait_width;
            height = state.portrait_height;
            return;
        case FormatMode::SpecialFormat:
            SpecialFormatSize(state, entry.landscape, width, height);
            return;
    }
}

void EmptyCrops(AppState& state, bool keep_operators)
{
    for (PhotoEntry& entry : state.list.entries) {
        if (keep_operators && entry.crop_set)
            continue;
        entry.full_crop = {};
        entry.thumb_crop = {};
        entry.crop_set = false;
    }
}

void ResetCrop(AppState& state, PhotoEntry& entry)
{
    entry.crop_set = false;
    const bool turned = entry.rotation == 1 || entry.rotation == 3;
    const int width = turned ? entry.photo_height : entry.photo_width;
    const int height = turned ? entry.photo_width : entry.photo_height;
    const int thumb_width = turned ? entry.thumb_height : entry.thumb_width;
    const int thumb_height = turned ? entry.thumb_width : entry.thumb_height;
    if (state.mode != FormatMode::SpecialFormat)
        state.selected_special_format = -1;
    int format_width = 0;
    int format_height = 0;
    FormatSize(state, entry, format_width, format_height);
    const bool passport =
        state.mode == FormatMode::EuPassport || state.mode == FormatMode::PrivatePassport;
    if (passport && state.face_finding && entry.face_searched &&
        entry.face_rotation == entry.rotation && entry.face.found) {
        const EntryCrops crops =
            PassportEntryCrops(width, height, thumb_width, thumb_height, entry.face);
        entry.full_crop = crops.full;
        entry.thumb_crop = crops.thumbnail;
        return;
    }
    entry.full_crop = CentredCrop(width, height, format_width, format_height);
    entry.thumb_crop = CentredCrop(thumb_width, thumb_height, format_width, format_height);
}

void FitCrop(const AppState& state, PhotoEntry& entry)
{
    entry.crop_set = false;
    int a = 0;
    int b = 0;
    SpecialFormatSize(state, state.fixed_format_mode && entry.landscape, a, b);
    // The crop lies in the photo as it is turned, so a turned photo's sides are exchanged; on the
    // unturned sides a photo turned by the format got a crop past its width.
    const bool turned = entry.rotation == 1 || entry.rotation == 3;
    const long long width = turned ? entry.photo_height : entry.photo_width;
    const long long height = turned ? entry.photo_width : entry.photo_height;
    if (a <= 0 || b <= 0 || width <= 0 || height <= 0) {
        entry.full_crop = {0, 0, static_cast<int>(width), static_cast<int>(height)};
    } else {
        const bool crossed = (width > height && b > a) || (height > width && a > b);
        long long crop_width = width;
        long long crop_height = width * b / a;
        if (entry.fit && crossed) {
            crop_width = height;
            crop_height = height * b / a;
            if (crop_height > width) {
                crop_height = width;
                crop_width = width * a / b;
            }
        } else if (crop_height > height) {
            crop_height = height;
            crop_width = height * a / b;
        }
        const long long left = entry.fit ? 0 : (width - crop_width) / 2;
        const long long top = entry.fit ? 0 : (height - crop_height) / 2;
        entry.full_crop = {static_cast<int>(left), static_cast<int>(top),
                           static_cast<int>(left + crop_width),
                           static_cast<int>(top + crop_height)};
    }
    DeriveThumbCrop(entry);
}

void DeriveThumbCrop(PhotoEntry& entry)
{
    if (entry.photo_width <= 0 || entry.thumb_width <= 0) {
        entry.thumb_crop = {};
        return;
    }
    const double scale = static_cast<double>(entry.thumb_width) / entry.photo_width;
    const auto scaled = [scale](int value) { return static_cast<int>(std::trunc(value * scale)); };
    entry.thumb_crop = {scaled(entry.full_crop.left), scaled(entry.full_crop.top),
                        scaled(entry.full_crop.right), scaled(entry.full_crop.bottom)};
}

}  // namespace kivrano
