// The menu-button cells of a table: CMenuButton shows the field's value as its caption and does
// not edit it. A click or Enter gives event 13 for the table, Space event 32. The kinds differ only
// in the field they show; each has its class for the registry of cell classes.
#pragma once

#include "mask/elements/push_button.h"

namespace kivrano {

class CMenuButton : public CPushButton {
    Q_OBJECT
public:
    CMenuButton(QWidget* parent, ElementHost* host, int number, const ElementStyle& style);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CMenuIntButton : public CMenuButton {
public:
    using CMenuButton::CMenuButton;
};
class CMenuDecButton : public CMenuButton {
public:
    using CMenuButton::CMenuButton;
};
class CMenuDateButton : public CMenuButton {
public:
    using CMenuButton::CMenuButton;
};
class CMenuDtmButton : public CMenuButton {
public:
    using CMenuButton::CMenuButton;
};
class CMenuBetButton : public CMenuButton {
public:
    using CMenuButton::CMenuButton;
};
class CMenuBoolButton : public CMenuButton {
public:
    using CMenuButton::CMenuButton;
};
class CTabPushButton : public CMenuButton {
public:
    using CMenuButton::CMenuButton;
};
class CTabPictureButton : public CMenuButton {
public:
    using CMenuButton::CMenuButton;
};
class CTabPicture : public CMenuButton {
public:
    using CMenuButton::CMenuButton;
};

}  // namespace kivrano
