// The settings mask: filling its elements from the settings, the logo and certificate buttons,
// and Speichern / Abbrechen / Escape.
#include "app/settings_mask/settings_mask.h"

#include "app/core/photo_list.h"
#include "app/settings_mask/format_selection.h"
#include "app/settings_mask/settings_pictures.h"
#include "app/settings_mask/special_format_rows.h"
#include "image/qt/wait_cursor.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/show_message.h"
#include "mask/elements/combo_text.h"
#include "mask/elements/edit_text.h"
#include "mask/elements/picture_box.h"
#include "mask/elements/push_button.h"
#include "mask/lang/load_mask.h"
#include "mask/table/tabelle.h"
#include "mask/table/table_windows.h"
#include "mask/ui/mask_manager.h"
#include "print/printer_list.h"
#include "system/program_folders.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace kivrano {

namespace {

constexpr int kSettingsMaskId = 30801;
constexpr int kEventPressed = 13;
constexpr int kEventEscape = 27;
constexpr const char* kPictureFilter =
    "Bild-Dateien (*.jpg;*.bmp;*.gif;*.tif)|*.jpg; *.bmp; *.gif; *.tif|JPEG-Dateien (*.jpg)|*.jpg|"
    "BITMAP-Dateien (*.bmp)|*.bmp|GIF-Dateien (*.gif)|*.gif|TIFF-Dateien (*.tif)|*.tif||";
constexpr const char* kNotAPicture =
    "Die gewählte Datei kann nicht als Bild gelesen werden:\n%s\n\nDas bisherige Bild bleibt.";
constexpr const char* kNotSaved =
    "Die Einstellungen konnten nicht gespeichert werden.\n\nBitte prüfen Sie, ob der Ordner\n%s\n"
    "beschrieben werden kann. Ihre Eingaben bleiben erhalten.";

// Element numbers of mask 30801.
struct PrinterElements {
    int name, resolution, offset_x, offset_y, max_width, extra_length;
};
constexpr std::array<PrinterElements, kPrinterSlots> kPrinterElements{
    {{1, 3, 5, 7, 55, 61}, {9, 11, 13, 15, 57, 63}, {17, 19, 21, 23, 59, 65}}};
constexpr int kFormatX = 26, kFormatY = 28, kExcludedLetters = 30, kLogoPreview = 32;
constexpr int kLogoChange = 33, kLogoDelete = 34, kCancel = 35, kSave = 36;
constexpr int kCertificatePreview = 38, kAustrianCertificate = 39;
constexpr int kCertificateChange = 40, kCertificateDelete = 41;
constexpr int kStampX = 45, kStampY = 47, kAutomaticUpdate = 48;
constexpr int kRotateClockwise = 49, kRotateCounterClockwise = 50, kNoRotation = 51;
constexpr int kSpecialFormatsOn = 52, kFormatTable = 53;

class SettingsMask {
public:
    void Open(SettingsMaskHost& host);

private:
    void OnEvent(int element, int code);
    void Fill();
    void FillPrinters();
    void Collect(Settings& settings) const;
    void ChangePicture(const SettingsPicture& kind, int preview);
    void ShowPreview(const SettingsPicture& kind, int preview);
    void Save();
    void Leave(bool read_again);

    SettingsMaskHost* host_ = nullptr;
    CMask* mask_ = nullptr;
    SpecialFormatRows rows_;
    FormatSelection selection_;  // the station's special format when the mask opened
};

SettingsMask& TheSettingsMask()
{
    static SettingsMask mask;
    return mask;
}

template <typename T>
T* At(CMask* mask, int element)
{
    return Element<T>(mask, element);
}

void SetEdit(CMask* mask, int element, int value)
{
    if (auto* edit = At<CEditText>(mask, element))
        edit->SetInt(value);
}

int GetEdit(CMask* mask, int element, int fallback)
{
    auto* edit = At<CEditText>(mask, element);
    return edit ? edit->GetInt() : fallback;
}

void SetCheck(CMask* mask, int element, bool on)
{
    if (auto* check = At<CCheckButton>(mask, element))
        check->SetCheck(on);
    else if (auto* radio = At<CRadioButton>(mask, element))
        radio->SetCheck(on);
}

bool GetCheck(CMask* mask, int element)
{
    if (auto* check = At<CCheckButton>(mask, element))
        return check->GetCheck();
    auto* radio = At<CRadioButton>(mask, element);
    return radio && radio->GetCheck();
}

void SettingsMask::Open(SettingsMaskHost& host)
{
    host_ = &host;
    host.CloseMainMasks();
    MaskManager& manager = MaskManager::Instance();
    mask_ = manager.OpenMask([this](int, int element, int code) { OnEvent(element, code); }, false);
    if (!mask_)
        return;
    selection_ = RememberFormatSelection(host.State());
    rows_.Load(host.State().settings);
    if (LoadMask(*mask_, kSettingsMaskId, "", 0, 0) != kLoadMaskRead) {
        manager.CloseTopMask();
        mask_ = nullptr;
        host.OpenMainMasks();
        return;
    }
    BindTable(*mask_, kFormatTable, SpecialFormatRows::Accessor, rows_.First(), rows_.RecordSize(),
              kMaxSpecialFormats);
    BuildMask(mask_);
    Fill();
    ShowMask(mask_);
}

void SettingsMask::FillPrinters()
{
    const std::vector<std::string> names = GetPrinterNames();
    const Settings& settings = host_->State().settings;
    for (int slot = 0; slot < kPrinterSlots; ++slot) {
        auto* combo = At<CComboText>(mask_, kPrinterElements[slot].name);
        if (!combo)
            continue;
        const auto found = std::find(names.begin(), names.end(), settings.printers[slot].name);
        combo->Fill(names, found == names.end() ? -1 : static_cast<int>(found - names.begin()));
    }
}

void SettingsMask::Fill()
{
    const Settings& settings = host_->State().settings;
    FillPrinters();
    for (int slot = 0; slot < kPrinterSlots; ++slot) {
        const PrinterSlot& printer = settings.printers[slot];
        const PrinterElements& elements = kPrinterElements[slot];
        SetEdit(mask_, elements.resolution, printer.resolution);
        SetEdit(mask_, elements.offset_x, printer.offset_x);
        SetEdit(mask_, elements.offset_y, printer.offset_y);
        if (auto* width = At<CEditText>(mask_, elements.max_width))
            width->SetDouble(printer.max_width);
        SetEdit(mask_, elements.extra_length, printer.extra_length);
    }
    SetEdit(mask_, kFormatX, settings.print_format_x);
    SetEdit(mask_, kFormatY, settings.print_format_y);
    if (CElement* letters = ElementWindow(mask_, kExcludedLetters)) {
        letters->SetText(settings.excluded_usb_letters);
        letters->Widget()->setToolTip(QString::fromStdString(host_->DriveLetterHint(settings.excluded_usb_letters)));
    }
    SetEdit(mask_, kStampX, settings.time_stamp_offset_x);
    SetEdit(mask_, kStampY, settings.time_stamp_offset_y);
    SetCheck(mask_, kAutomaticUpdate, settings.automatic_update);
    const int rotation_element = settings.default_rotation == 1   ? kRotateClockwise
                                 : settings.default_rotation == 3 ? kRotateCounterClockwise
                                                                  : kNoRotation;
    SetCheck(mask_, rotation_element, true);
    SetCheck(mask_, kSpecialFormatsOn, settings.special_formats_on);
    for (const SettingsPicture* kind : {&kLogoPicture, &kCertificatePicture}) {
        DeleteWorkPicture(*kind);
        if (LoadKeptPicture(*kind))
            ShowPreview(*kind, kind == &kLogoPicture ? kLogoPreview : kCertificatePreview);
    }
    if (CElement* austrian = ElementWindow(mask_, kAustrianCertificate)) {
        austrian->SetElementEnabled(false);
        austrian->SetElementVisible(false);
    }
}

void SettingsMask::ShowPreview(const SettingsPicture& kind, int preview)
{
    auto* box = At<CPictureBox>(mask_, preview);
    if (!box)
        return;
    if (HasWorkPicture(kind))
        box->SetPictureFile(PreviewPath(kind), 0);
    else
        box->ClearPicture();
    box->update();
}

void SettingsMask::ChangePicture(const SettingsPicture& kind, int preview)
{
    const int width = 301;
    auto chosen = std::make_unique<char[]>(width);
    if (ChooseFiles(kPictureFilter, false, chosen.get(), 1, width, false, "") != 1)
        return;
    WaitCursor wait;
    const bool made = MakeWorkPicture(kind, chosen.get());
    wait.Restore();
    if (!made) {
        std::string text(kNotAPicture);
        text.replace(text.find("%s"), 2, chosen.get());
        ShowMessage(text, kMessageOk | kMessageIconExclamation);
    }
    ShowPreview(kind, preview);
}

void SettingsMask::Collect(Settings& settings) const
{
    for (int slot = 0; slot < kPrinterSlots; ++slot) {
        PrinterSlot& printer = settings.printers[slot];
        const PrinterElements& elements = kPrinterElements[slot];
        auto* combo = At<CComboText>(mask_, elements.name);
        printer.name = combo && combo->GetSelection() >= 0 ? combo->SelectedText() : std::string();
        printer.resolution = GetEdit(mask_, elements.resolution, printer.resolution);
        printer.offset_x = GetEdit(mask_, elements.offset_x, printer.offset_x);
        printer.offset_y = GetEdit(mask_, elements.offset_y, printer.offset_y);
        if (auto* width = At<CEditText>(mask_, elements.max_width))
            printer.max_width = width->GetDouble();
        printer.extra_length = GetEdit(mask_, elements.extra_length, printer.extra_length);
    }
    settings.print_format_x = GetEdit(mask_, kFormatX, settings.print_format_x);
    settings.print_format_y = GetEdit(mask_, kFormatY, settings.print_format_y);
    if (CElement* letters = ElementWindow(mask_, kExcludedLetters)) {
        std::string text = letters->Text();
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        settings.excluded_usb_letters = text;
    }
    settings.time_stamp_offset_x = GetEdit(mask_, kStampX, settings.time_stamp_offset_x);
    settings.time_stamp_offset_y = GetEdit(mask_, kStampY, settings.time_stamp_offset_y);
    settings.automatic_update = GetCheck(mask_, kAutomaticUpdate);
    settings.default_rotation = GetCheck(mask_, kRotateClockwise)          ? 1
                                : GetCheck(mask_, kRotateCounterClockwise) ? 3
                                                                           : 0;
    settings.special_formats_on = GetCheck(mask_, kSpecialFormatsOn);
    rows_.Store(settings);
}

void SettingsMask::Save()
{
    if (auto* table = TableWindow(mask_, kFormatTable))
        table->WriteBack();
    AppState& state = host_->State();
    Settings edited = state.settings;
    Collect(edited);
    const char* logo = KeepWorkPicture(kLogoPicture);
    const char* certificate = KeepWorkPicture(kCertificatePicture);
    if (logo)
        edited.logo_name = logo;
    if (certificate)
        edited.certificate_name = certificate;
    if (!logo || !certificate || WriteSettings(edited) != 0) {
        std::string text(kNotSaved);
        text.replace(text.find("%s"), 2, FolderPath("", kFolderIni));
        ShowMessage(text, kMessageOk | kMessageIconStop);
        return;  // the mask stays open with every edit
    }
    for (const SettingsPicture* kind : {&kLogoPicture, &kCertificatePicture})
        DeleteWorkPicture(*kind);
    Leave(true);
}

void SettingsMask::Leave(bool read_again)
{
    AppState& state = host_->State();
    if (read_again)
        ReadSettings(state.settings, state.auto_correction, state.base_corrections);
    RestoreFormatSelection(state, selection_);
    MaskManager::Instance().CloseTopMask();
    mask_ = nullptr;
    host_->OpenMainMasks();
}

void SettingsMask::OnEvent(int element, int code)
{
    if (!mask_)
        return;
    if (code == kEventEscape) {
        DeleteWorkPicture(kLogoPicture);
        if (auto* table = TableWindow(mask_, kFormatTable))
            table->WriteBack();
        rows_.Store(host_->State().settings);  // table edits stay in memory
        Leave(false);
        return;
    }
    if (code != kEventPressed)
        return;
    switch (element) {
        case kLogoChange: ChangePicture(kLogoPicture, kLogoPreview); break;
        case kLogoDelete:
            DeleteWorkPicture(kLogoPicture);
            ShowPreview(kLogoPicture, kLogoPreview);
            break;
        case kCertificateChange: ChangePicture(kCertificatePicture, kCertificatePreview); break;
        case kCertificateDelete:
            DeleteWorkPicture(kCertificatePicture);
            ShowPreview(kCertificatePicture, kCertificatePreview);
            break;
        case kCancel:
            for (const SettingsPicture* kind : {&kLogoPicture, &kCertificatePicture})
                DeleteWorkPicture(*kind);
            Leave(true);
            break;
        case kSave: Save(); break;
        default: break;
    }
}

}  // namespace

void OpenSettingsMask(SettingsMaskHost& host)
{
    TheSettingsMask().Open(host);
}

}  // namespace kivrano
