// Kind groups and the style of an element record (see element_style.h).
#include "mask/elements/element_style.h"

namespace kivrano {

bool IsEditKind(ElementKind kind)
{
    switch (kind) {
        case ElementKind::EditText:
        case ElementKind::EditInt:
        case ElementKind::EditDec:
        case ElementKind::EditDate:
        case ElementKind::EditTime:
        case ElementKind::EditBet:
        case ElementKind::EditFrei: return true;
        default: return false;
    }
}

bool IsButtonKind(ElementKind kind)
{
    return kind == ElementKind::PushButton || kind == ElementKind::PictureButton ||
           kind == ElementKind::PictureBox;
}

ElementStyle StyleOfElement(const MaskElement& e)
{
    ElementStyle s;
    s.kind = e.kind;
    s.textAlign = e.textAlign;
    s.fontHeight = e.fontHeight;
    s.fontWeight = e.fontWeight;
    s.fontFace = e.fontFace;
    s.foreground = e.colorForeground;
    s.background = e.colorBackground;
    s.inactiveForeground = e.colorInactiveForeground;
    s.inactiveBackground = e.colorInactiveBackground;
    s.transparentColor = e.colorTransparent;
    s.text = e.textValue;
    s.helpText = e.helpText;
    s.toolTip = e.toolTip;
    s.funTexts = e.funText;
    s.limitMin = e.limitMin;
    s.limitMax = e.limitMax;
    s.komma = e.komma;
    s.enabled = e.enabled;
    s.readOnly = e.readOnly;
    s.multiLine = e.multiLine;
    s.scrollBars = e.scrollBars;
    s.password = e.password;
    s.upperCase = e.upperCase;
    s.cancelButton = e.cancelButton;
    s.startGroup = e.startGroup;
    s.thinFrame = e.thinFrame;
    s.invertFrame = e.invertFrame;
    s.noCutFrame = e.noCutFrame;
    s.handCursor = e.handCursor;
    s.dropFull = e.dropFull;
    s.noDefaultElement = e.noDefaultElement;
    s.lightGrayBack = e.lightGrayBack;
    s.kassaStil = e.kassaStil;
    s.noDelete = e.noDelete;
    s.noSave = e.noSave;
    s.idNormal = e.idNormal;
    s.idSelected = e.idSelected;
    s.idFocus = e.idFocus;
    s.idDisabled = e.idDisabled;
    s.brush = e.brush;
    s.picRand = e.picRand;
    s.listType = e.listTyp;
    s.minWidth = e.cxMin;
    return s;
}

ElementKind ElementKindOfColumn(ColumnKind kind)
{
    switch (kind) {
        case ColumnKind::EditText: return ElementKind::EditText;
        case ColumnKind::EditInt: return ElementKind::EditInt;
        case ColumnKind::EditDec: return ElementKind::EditDec;
        case ColumnKind::EditDate: return ElementKind::EditDate;
        case ColumnKind::EditTime: return ElementKind::EditTime;
        case ColumnKind::EditBet: return ElementKind::EditBet;
        case ColumnKind::EditFrei: return ElementKind::EditFrei;
        case ColumnKind::CheckButton: return ElementKind::CheckButton;
        case ColumnKind::ComboText: return ElementKind::ComboText;
        case ColumnKind::MenuButton:
        case ColumnKind::MenuIntButton:
        case ColumnKind::MenuDecButton:
        case ColumnKind::MenuDateButton:
        case ColumnKind::MenuDtmButton:
        case ColumnKind::MenuBetButton:
        case ColumnKind::MenuBoolButton:
        case ColumnKind::TabPushButton:
        case ColumnKind::TabPictureButton:
        case ColumnKind::PictureCell: return ElementKind::PushButton;
        case ColumnKind::FreiView: return ElementKind::FreiView;
    }
    return ElementKind::FreiView;
}

ElementStyle StyleOfColumn(const MaskElement& table, const MaskColumn& column)
{
    ElementStyle style;
    style.kind = ElementKindOfColumn(column.kind);
    style.textAlign = column.textAlign;
    style.fontHeight = column.fontHeight;
    style.fontWeight = column.fontWeight;
    style.fontFace = table.fontFace;
    style.foreground = column.colorForeground;
    style.background = column.colorBackground;
    style.inactiveForeground = table.colorInactiveForeground;
    style.inactiveBackground = table.colorInactiveBackground;
    style.helpText = column.helpText;
    style.funTexts = column.funText;
    style.limitMin = column.limitMin;
    style.limitMax = column.limitMax;
    style.komma = column.komma;
    style.readOnly = column.readOnly || table.readOnly;
    style.handCursor = column.handCursor;
    style.dropFull = column.dropFull;
    style.kassaStil = column.kassaStil;
    style.idNormal = column.idNormal;
    return style;
}

}  // namespace kivrano
