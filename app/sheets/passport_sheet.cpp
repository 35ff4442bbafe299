// The two passport layouts: four photos in a block centred on the print format, with the
// template photo, logo, certificate and date stamp (EU passport) or the logo turned (private).
#include "app/sheets/sheet_layout.h"
#include "system/files.h"
#include "system/program_folders.h"

namespace kivrano {

namespace {

// The photo cut and fitted to the passport size; a SheetResult.
int PassportPhoto(AppState& state, PhotoEntry& entry, CPicture& passport)
{
    CPicture photo;
    if (const int prepared = PreparePhoto(state, entry, photo); prepared != kSheetComposed)
        return prepared;
    CropPhoto(state, entry, photo, passport);
    photo.Release();
    return FitToBox(passport, kPassportWidth, kPassportHeight) == 0 ? kSheetComposed
                                                                    : kSheetNotToSize;
}

// The ini picture `name` when it is switched on and exists, loaded as asked; else empty.
bool LoadSettingsPicture(const std::string& name, CPicture& picture, int long_side,
                         int quarter_turns)
{
    if (name.empty())
        return false;
    const std::string path = FolderPath(name, kFolderIni);
    if (!FileExists(path))
        return false;
    return picture.LoadScaled(path, long_side, quarter_turns) == 0;
}

// White sheet with the four photos pasted; returns the block origin.
void PasteFourPhotos(CPicture& sheet, const CPicture& passport, int bx, int by)
{
    sheet.Paste(passport, bx + kPhotoColumn1, by);
    sheet.Paste(passport, bx + kPhotoColumn2, by);
    sheet.Paste(passport, bx + kPhotoColumn1, by + kPhotoRow2);
    sheet.Paste(passport, bx + kPhotoColumn2, by + kPhotoRow2);
}

}  // namespace

int ComposeEuPassport(AppState& state, PhotoEntry& entry, const SheetOptions& options,
                      CPicture& sheet)
{
    const Settings& settings = state.settings;
    CPicture passport;
    const int fitted = PassportPhoto(state, entry, passport);
    if (fitted != kSheetComposed)
        return fitted;
    // Saving writes the bare print format; printing widens it by the offsets on both sides.
    const int margin_x = options.for_saving ? 0 : options.offset_x;
    const int margin_y = options.for_saving ? 0 : options.offset_y;
    int format_width = 0, format_height = 0;
    PrintFormat(settings, format_width, format_height);
    sheet.Release();
    sheet.CreateBlank(format_width + 2 * margin_x, format_height + 2 * margin_y);
    const int bx = BlockOrigin(sheet.Width(), kBlockWidth);
    const int by = BlockOrigin(sheet.Height(), kBlockHeight);
    PasteFourPhotos(sheet, passport, bx, by);
    if (!passport.IsEmpty()) {
        DrawTemplate(passport);
        sheet.Paste(passport, bx, by + kPhotoRow2);
    }
    passport.Release();
    CPicture picture;
    if (LoadSettingsPicture(settings.logo_name, picture, kLogoSide, 0))
        sheet.Paste(picture, bx, by);
    if (LoadSettingsPicture(settings.certificate_name, picture, kLogoSide, 0))
        sheet.Paste(picture, bx, by + kCertificateTop);
    DrawDateStamp(sheet, bx + settings.time_stamp_offset_x + kDateStampLeft,
                  by + settings.time_stamp_offset_y + kDateStampTop, options.date);
    return fitted;
}

int ComposePrivatePassport(AppState& state, PhotoEntry& entry, const SheetOptions& options,
                           CPicture& sheet)
{
    const Settings& settings = state.settings;
    CPicture passport;
    const int fitted = PassportPhoto(state, entry, passport);
    if (fitted != kSheetComposed)
        return fitted;
    int format_width = 0, format_height = 0;
    PrintFormat(settings, format_width, format_height);
    sheet.Release();
    sheet.CreateBlank(format_width + 2 * options.offset_x, format_height + 2 * options.offset_y);
    const int bx = BlockOrigin(sheet.Width(), kBlockWidth);
    const int by = BlockOrigin(sheet.Height(), kBlockHeight);
    PasteFourPhotos(sheet, passport, bx, by);
    passport.Release();
    CPicture logo;
    if (LoadSettingsPicture(settings.logo_name, logo, kPrivateLogoSide, 3))
        sheet.Paste(logo, bx, by);
    return fitted;
}

}  // namespace kivrano
