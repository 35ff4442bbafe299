// The photo list and the application state: the photos the operator works on (at most 300
// entries, filled from index 0) with their counts, turns, crops and corrections, and the chosen
// print format with the flags that go with it. Plain records; the station's event handlers, the
// thumbnail workers, the editor, printing and saving all read and write these.
#pragma once

#include "app/core/active_printer.h"
#include "app/settings/correction_values.h"
#include "app/settings/settings.h"
#include "face/background/background.h"
#include "face/search/face.h"
#include "image/geometry/crop_rect.h"

#include <array>
#include <string>

namespace kivrano {

constexpr int kMaxPhotos = 300;
constexpr int kThumbnailsPerPage = 6;
constexpr int kThumbnailLongSide = 180;
constexpr std::size_t kMaxPhotoPathCharacters = 299;
constexpr std::size_t kMaxThumbnailPathCharacters = 199;

enum class FormatMode { EuPassport = 0, PrivatePassport = 1, Portrait = 2, SpecialFormat = 3 };

struct PhotoEntry {
    std::string file_path;       // full path of the photo file
    std::string thumbnail_path;  // tmp/thumb_NNN.jpg with the entry index
    int print_count = 0;
    int rotation = 0;      // quarter turns clockwise, 0..3
    int white_border = 0;  // millimetres, 0..99, special formats only
    int photo_width = 0;   // loaded upright (EXIF applied), rotation not applied
    int photo_height = 0;
    int thumb_width = 0;  // longer side 180
    int thumb_height = 0;
    CropRect full_crop;   // in pixels of the turned photo; empty = not computed yet
    CropRect thumb_crop;  // the same in thumbnail pixels
    CorrectionValues corrections;
    bool corrections_set = false;  // the editor has been opened for this photo
    bool crop_set = false;         // the operator placed the crop in the editor and stored it
    bool landscape = false;        // fixed-format mode: the special format turned for this photo
    bool fit = false;              // special format: fit the whole photo (white margins)
    bool unreadable = false;       // the photo could not be decoded; not tried again
    FaceFeatures face;             // in pixels of the photo turned by face_rotation
    bool face_searched = false;
    int face_rotation = 0;
    // The background replaced by a plain colour before the corrections, for display, printing and
    // saving (the editor's "Hintergrund ersetzen").
    bool background_replaced = false;
    BackgroundColour background_colour = BackgroundColour::kWhite;
};

// Everything that clearing the selection sets back to zero in one step.
struct PhotoList {
    std::array<PhotoEntry, kMaxPhotos> entries{};
    int count = 0;
    int current_page = 0;
    int page_count = 0;
    int editor_entry = 0;
    int free_width = 0;  // size for a special format whose own size is 0
    int free_height = 0;
    bool auto_correction_on = false;
    bool keep_values = false;
    std::string save_folder;
    bool save_all = false;
    bool overwrite = false;
    ActivePrinter active_printer;  // set by every print run; saving's margins
};

struct AppState {
    PhotoList list;
    Settings settings;
    CorrectionValues auto_correction;   // korrektur.txt
    CorrectionValues base_corrections;  // the editor shows values relative to these
    FormatMode mode = FormatMode::EuPassport;
    int selected_special_format = -1;
    bool fixed_format_mode = false;
    int portrait_width = kDefaultPrintFormatY;  // the print format turned, fixed at start-up
    int portrait_height = kDefaultPrintFormatX;
    bool face_finding = true;  // passport crops placed by the face (ini/gesicht.txt)
};

// Empties the list (count 0, page 0, every entry zero); keeps the format mode and the settings.
void ClearPhotoList(AppState& state);

// Pages of six: (count - 1) / 6 + 1 when count > 0, else 0.
int PageCount(int count);

// Index of slot 0..5 of the current page, or -1 when that slot shows no photo.
int EntryOfSlot(const AppState& state, int slot);

// Width and height of the format for this entry in the current mode (pixels at 300 dpi): the
// passport size, the turned print format, or the selected special format (exchanged when the
// entry's landscape flag is set, the free size when either side is 0).
void FormatSize(const AppState& state, const PhotoEntry& entry, int& width, int& height);

// Default crops: the largest rectangle of the format's aspect, centred in the turned photo;
// full and thumbnail crops computed independently from their own sizes. In the passport modes
// with face finding on, a face found in the photo as it is turned now places the crop by the
// head instead (the same share of photo and thumbnail). In the three fixed modes the selected
// special format is set to -1. The crop no longer counts as the operator's.
void ResetCrop(AppState& state, PhotoEntry& entry);

// Empties the crops of every entry, so they are computed again when needed; with
// `keep_operators`, crops the operator set stay.
void EmptyCrops(AppState& state, bool keep_operators);

// Crops for the selected special format after the entry's fit flag, in the photo as it is turned
// (width and height exchanged for rotation 1 and 3), like every other crop.
void FitCrop(const AppState& state, PhotoEntry& entry);

// The thumbnail crop of the entry's full crop: each coordinate x thumbnail width / photo width,
// truncated; empty while the sizes are not known.
void DeriveThumbCrop(PhotoEntry& entry);

}  // namespace kivrano
