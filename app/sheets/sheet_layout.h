// Sheet composition: one sheet picture per photo at 300 pixels per inch, in the layout of the
// format mode. EuPassport: four photos, the head-position template photo, the shop's logo, the
// certificate picture and the date stamp in a 1479 x 1102 block centred on the print format;
// PrivatePassport: four photos and the logo turned; Portrait: the photo on the whole print
// format; SpecialFormat: one photo in a special format, possibly on a roll printer.
//
// Printing and saving share these steps; SheetOptions says which of the two is composing and
// what the print run decided (active printer offsets, roll run, turned paper, the date).
#pragma once

#include "app/core/photo_list.h"
#include "image/picture.h"
#include "system/date_time.h"

#include <string>

namespace kivrano {

// Passport block and its parts, in pixels at 300 dpi.
constexpr int kBlockWidth = 1479;
constexpr int kBlockHeight = 1102;
constexpr int kPhotoColumn1 = 533;
constexpr int kPhotoColumn2 = 1066;
constexpr int kPhotoRow2 = 571;
constexpr int kLogoSide = 412;  // logo and certificate, longer side
constexpr int kCertificateTop = 128;
constexpr int kPrivateLogoSide = 1100;
constexpr int kDateStampLeft = 101;
constexpr int kDateStampTop = 469;
constexpr int kGlyphAdvance = 23;        // digit glyphs are 23 x 32
constexpr int kSeparatorAdvance = 13;    // the separator glyph is 13 x 32
constexpr int kFirstDigitGlyph = 30180;  // "0"; "9" is 30189
constexpr int kSeparatorGlyph = 30190;
constexpr double kPixelsPerMillimetre = 11.8;

struct SheetOptions {
    bool for_saving = false;  // the composition saving writes (no fit padding, no turns)
    int offset_x = 0;         // active printer offsets (saving: the remembered margins)
    int offset_y = 0;
    bool roll_run = false;      // special format on a roll printer: no fit to the format
    bool paper_turned = false;  // the roll paper was turned: the sheet turns with it
    DateTime date;              // the day of the date stamp
};

// What became of a sheet, or of the photo prepared for it. Only a composed sheet may be printed
// or written: every other one would show something else than the operator chose.
enum SheetResult : int {
    kSheetComposed = 0,
    // A picture of the photo could not be brought to its size or turned (too large to make, out
    // of memory): the sheet would show the photo at a wrong size.
    kSheetNotToSize = 1,
    // The photo file could not be loaded (gone with its stick, damaged): the sheet would be blank.
    kSheetPhotoUnreadable = 2,
    // The entry's background was to be replaced and could not be (no model, no person found):
    // the sheet would show the old background.
    kSheetBackgroundKept = 3,
    // Saving only: the folder or the file could not be written.
    kSheetNotWritten = 4,
};

// Loads the entry's photo with its rotation and EXIF orientation, replaces its background when
// the entry says so, and applies the corrections it is printed with. kSheetComposed, or
// kSheetPhotoUnreadable (the picture is then empty) or kSheetBackgroundKept.
int PreparePhoto(const AppState& state, const PhotoEntry& entry, CPicture& photo);

// Cuts the entry's full crop out of the prepared photo into target (white outside the photo),
// computing the default crop first when it is empty.
void CropPhoto(AppState& state, PhotoEntry& entry, const CPicture& photo, CPicture& target);

// The sheet of entry `index` in the current format mode. An entry outside the list, or a special
// format mode without a valid selected format, gives an empty sheet. Returns a SheetResult; a
// sheet that is not kSheetComposed must be neither printed nor written.
int ComposeSheet(AppState& state, int index, const SheetOptions& options, CPicture& sheet);

// The four layouts (ComposeSheet picks one), with its result.
int ComposeEuPassport(AppState& state, PhotoEntry& entry, const SheetOptions& options,
                      CPicture& sheet);
int ComposePrivatePassport(AppState& state, PhotoEntry& entry, const SheetOptions& options,
                           CPicture& sheet);
int ComposePortrait(AppState& state, PhotoEntry& entry, const SheetOptions& options,
                    CPicture& sheet);
int ComposeSpecialFormat(AppState& state, PhotoEntry& entry, const SpecialFormat& format,
                         const SheetOptions& options, CPicture& sheet);

// Fit (contain, forced, not exact) that tells a failure apart from an empty picture: 0 when the
// picture now fits the box or is empty (nothing to scale), 1 when a picture was left unscaled.
inline int FitToBox(CPicture& picture, int width, int height)
{
    return picture.IsEmpty() ? 0 : picture.Fit(width, height, false, false, true);
}
// RotateQuarter with the same rule.
inline int TurnQuarter(CPicture& picture, int quarter_turns)
{
    return picture.IsEmpty() ? 0 : picture.RotateQuarter(quarter_turns);
}

// The print format of the settings; the default 1818 x 1228 when a side is not positive (a short
// or hand-edited init.txt), so that every sheet has a page to lie on.
inline void PrintFormat(const Settings& settings, int& width, int& height)
{
    const bool usable = settings.print_format_x > 0 && settings.print_format_y > 0;
    width = usable ? settings.print_format_x : kDefaultPrintFormatX;
    height = usable ? settings.print_format_y : kDefaultPrintFormatY;
}

// The portrait format fixed at start-up (the print format turned), with the same fallback.
inline void PortraitFormat(const AppState& state, int& width, int& height)
{
    const bool usable = state.portrait_width > 0 && state.portrait_height > 0;
    width = usable ? state.portrait_width : kDefaultPrintFormatY;
    height = usable ? state.portrait_height : kDefaultPrintFormatX;
}

// Top-left corner of the passport block on a sheet of this size (integer division).
inline int BlockOrigin(int sheet_side, int block_side)
{
    return (sheet_side - block_side) / 2;
}

// The head-position template on a 413 x 531 photo: a red crosshair and an upright capsule
// 342 wide from y = 35 to y = 460, 2 pixels wide.
void DrawTemplate(CPicture& picture);

// The eight digits of the stamp, day month year: "%02i%02i%04i".
std::string DateStampDigits(const DateTime& date);
// Pastes the date stamp glyphs from (x, y): digit, digit, separator, digit, digit, separator and
// four digits; 210 pixels wide. A glyph bitmap that is missing leaves its place empty.
void DrawDateStamp(CPicture& sheet, int x, int y, const DateTime& date);

// Shrinks the sheet inside a white border of border_mm millimetres (trunc(mm x 11.8) pixels on
// every side); the sheet keeps its size. Nothing happens for 0 or a border that leaves no room.
// 1 when the sheet could not be shrunk (it is then left as it was).
int ApplyWhiteBorder(CPicture& sheet, int border_mm);

// Composes the sheet of entry `index` as saving does (the remembered margins, no white border,
// no printer scaling) and saves it as folder/<the photo's file name>; the file type follows its
// extension. The folder is made with its parents first. Returns 0 when the file was written, the
// SheetResult of a sheet that was not composed (nothing written), or kSheetNotWritten.
int ComposeForSaving(const std::string& folder, AppState& state, int index);

// folder/<file name of the photo path>: where saving writes a photo.
std::string SaveTargetPath(const std::string& folder, const std::string& photo_path);

}  // namespace kivrano
