// Kind groups and the style of an element record (see element_style.h).
#include "mask/elements/element_style.h"

namespace kivrano {

bool IsEditKind(ElementKind kind)
{
    const int code = static_cast<int>(kind);
    return code >= static_cast<int>(ElementKind::EditText) &&
           code <= static_cast<int>(ElementKind::EditFrei);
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
    s.kassastil = e.kassaStil;
    s.noDelete = e.noDelete;
    s.noSave = e.noSave;
    s.idNormal = e.idNormal;
    s.idSelected = e.idSelected;
    s.idFocus = e.idFocus;
    s.idDisabled = e.idDisabled;
    s.brush = e.brush;
    s.picRand = e.picRand;
    s.listType = e.listTyp;
    return s;
}

}  // namespace kivrano
