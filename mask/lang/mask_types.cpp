// The words of the mask language for kinds and alignments, and the alignment groups.
#include "mask/lang/mask_types.h"

#include <array>
#include <utility>

namespace kivrano {

namespace {

template <typename Kind, std::size_t N>
std::string_view WordOf(const std::array<std::pair<Kind, std::string_view>, N>& table, Kind kind)
{
    for (const auto& [entry, word] : table) {
        if (entry == kind)
            return word;
    }
    return {};
}

template <typename Kind, std::size_t N>
std::optional<Kind> KindOf(const std::array<std::pair<Kind, std::string_view>, N>& table,
                           std::string_view word)
{
    for (const auto& [entry, name] : table) {
        if (name == word)
            return entry;
    }
    return std::nullopt;
}

constexpr std::array<std::pair<ElementKind, std::string_view>, 23> kElementWords{{
    {ElementKind::EditText, "EDITTEXT"},
    {ElementKind::EditInt, "EDITINT"},
    {ElementKind::EditDec, "EDITDEC"},
    {ElementKind::EditDate, "EDITDATE"},
    {ElementKind::EditTime, "EDITTIME"},
    {ElementKind::EditBet, "EDITBET"},
    {ElementKind::EditFrei, "EDITFREI"},
    {ElementKind::PushButton, "PUSHBUTTON"},
    {ElementKind::PictureButton, "PICTUREBUTTON"},
    {ElementKind::CheckButton, "CHECKBUTTON"},
    {ElementKind::RadioButton, "RADIOBUTTON"},
    {ElementKind::ComboText, "COMBOTEXT"},
    {ElementKind::ListFeld, "LISTFELD"},
    {ElementKind::TreeList, "TREELIST"},
    {ElementKind::DirList, "DIRLIST"},
    {ElementKind::FileList, "FILELIST"},
    {ElementKind::StaticText, "STATICTEXT"},
    {ElementKind::PictureBox, "PICTUREBOX"},
    {ElementKind::Tabelle, "TABELLE"},
    {ElementKind::PictureTable, "PICTURETABLE"},
    {ElementKind::PictureView, "PICTUREVIEW"},
    {ElementKind::FreiView, "FREIVIEW"},
    {ElementKind::ColorText, "COLORTEXT"},
}};

constexpr std::array<std::pair<StaticKind, std::string_view>, 1> kStaticWords{{
    {StaticKind::GroupBox, "GROUPBOX"},
}};

// PictureCell has no word: it cannot be written in a mask text.
constexpr std::array<std::pair<ColumnKind, std::string_view>, 19> kColumnWords{{
    {ColumnKind::EditText, "EDITTEXT"},
    {ColumnKind::EditInt, "EDITINT"},
    {ColumnKind::EditDec, "EDITDEC"},
    {ColumnKind::EditDate, "EDITDATE"},
    {ColumnKind::EditTime, "EDITTIME"},
    {ColumnKind::EditBet, "EDITBET"},
    {ColumnKind::EditFrei, "EDITFREI"},
    {ColumnKind::MenuButton, "MENUBUTTON"},
    {ColumnKind::MenuIntButton, "MENUINTBUTTON"},
    {ColumnKind::MenuDecButton, "MENUDECBUTTON"},
    {ColumnKind::MenuDateButton, "MENUDATEBUTTON"},
    {ColumnKind::MenuDtmButton, "MENUDTMBUTTON"},
    {ColumnKind::MenuBetButton, "MENUBETBUTTON"},
    {ColumnKind::MenuBoolButton, "MENUBOOLBUTTON"},
    {ColumnKind::TabPushButton, "TABPUSHBUTTON"},
    {ColumnKind::TabPictureButton, "TABPICTUREBUTTON"},
    {ColumnKind::CheckButton, "CHECKBUTTON"},
    {ColumnKind::ComboText, "COMBOTEXT"},
    {ColumnKind::FreiView, "FREIVIEW"},
}};

constexpr std::array<std::pair<MaskAlign, std::string_view>, 9> kAlignWords{{
    {ALIGN_CENTER, "ALIGN_CENTER"},
    {ALIGN_TOP, "ALIGN_TOP"},
    {ALIGN_BOTTOM, "ALIGN_BOTTOM"},
    {ALIGN_LEFT, "ALIGN_LEFT"},
    {ALIGN_RIGHT, "ALIGN_RIGHT"},
    {ALIGN_TOPLEFT, "ALIGN_TOPLEFT"},
    {ALIGN_TOPRIGHT, "ALIGN_TOPRIGHT"},
    {ALIGN_BOTTOMLEFT, "ALIGN_BOTTOMLEFT"},
    {ALIGN_BOTTOMRIGHT, "ALIGN_BOTTOMRIGHT"},
}};

}  // namespace

std::string_view ElementKindWord(ElementKind kind)
{
    return WordOf(kElementWords, kind);
}
std::optional<ElementKind> ElementKindFromWord(std::string_view word)
{
    return KindOf(kElementWords, word);
}
std::string_view StaticKindWord(StaticKind kind)
{
    return WordOf(kStaticWords, kind);
}
std::optional<StaticKind> StaticKindFromWord(std::string_view word)
{
    return KindOf(kStaticWords, word);
}
std::string_view ColumnKindWord(ColumnKind kind)
{
    return WordOf(kColumnWords, kind);
}
std::optional<ColumnKind> ColumnKindFromWord(std::string_view word)
{
    return KindOf(kColumnWords, word);
}
std::optional<MaskAlign> AlignFromWord(std::string_view word)
{
    return KindOf(kAlignWords, word);
}
std::string_view AlignWord(MaskAlign align)
{
    return WordOf(kAlignWords, align);
}

bool AlignsLeft(int align)
{
    return align == ALIGN_TOPLEFT || align == ALIGN_LEFT || align == ALIGN_BOTTOMLEFT;
}
bool AlignsRight(int align)
{
    return align == ALIGN_TOPRIGHT || align == ALIGN_RIGHT || align == ALIGN_BOTTOMRIGHT;
}
bool AlignsTop(int align)
{
    return align == ALIGN_TOPLEFT || align == ALIGN_TOP || align == ALIGN_TOPRIGHT;
}
bool AlignsBottom(int align)
{
    return align == ALIGN_BOTTOMLEFT || align == ALIGN_BOTTOM || align == ALIGN_BOTTOMRIGHT;
}

}  // namespace kivrano
