// The button elements: CPushButton (drawn by the platform with the standard colours, by itself
// otherwise), CCheckButton, CRadioButton and the static CGroupBox. The keys every button shares
// are handled by HandleButtonKey.
#pragma once

#include "mask/elements/element.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace kivrano {

// The keys of a focused button: Tab, back-tab, Enter, Escape, paging and arrows and F2 to F11
// go to NavigateKey (Enter on a CANCELBUTTON as Escape), F1 opens the help, F12 the context menu.
// True when the key was taken.
bool HandleButtonKey(CElement& element, QKeyEvent* event);

class CPushButton : public ElementWidget<QPushButton>, public CElement {
    Q_OBJECT
public:
    CPushButton(QWidget* parent, ElementHost* host, int number, const ElementStyle& style);

    void SetText(const std::string& text) override;  // the caption
    std::string Text() const override;

    // True while the platform draws the button (standard colours).
    bool StandardLook() const { return standardLook_; }
    // Marked by NavigateKey: the button presses itself when it gets the focus.
    void SetPressedByEnter(bool on) { pressedByEnter_ = on; }
    bool PressedByEnter() const { return pressedByEnter_; }
    // Shows or drops the default-button look.
    void SetDefaultLook(bool on);

    // Acts as a press: event 13, or 27 for a cancel button.
    void Press();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void ApplyColors() override;
    // Draws the caption lines inside `area` by TEXTALIGN, embossed when disabled.
    void DrawCaption(QPainter& painter, const QRect& area, const QStringList& lines) const;

    bool standardLook_ = true;
    bool pressedByEnter_ = false;
    bool defaultLook_ = false;
};

class CCheckButton : public ElementWidget<QCheckBox>, public CElement {
    Q_OBJECT
public:
    CCheckButton(QWidget* parent, ElementHost* host, int number, const ElementStyle& style);
    void SetCheck(bool on);
    bool GetCheck() const { return isChecked(); }
    void Toggle() { SetCheck(!isChecked()); }
    void SetText(const std::string& text) override;
    std::string Text() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class CRadioButton : public ElementWidget<QRadioButton>, public CElement {
    Q_OBJECT
public:
    CRadioButton(QWidget* parent, ElementHost* host, int number, const ElementStyle& style);
    // Sets the element on or off with the rule of its run (through the host).
    void SetCheck(bool on);
    bool GetCheck() const { return isChecked(); }
    // Sets only this button's state; the run rule uses it.
    void SetOwnCheck(bool on) { setChecked(on); }
    void SetText(const std::string& text) override;
    std::string Text() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// A group box of a mask: frame and title in the static element's colours; it lies under the
// elements and takes no input.
class CGroupBox : public QGroupBox {
    Q_OBJECT
public:
    // `background`: the mask's background, behind the caption.
    CGroupBox(QWidget* parent, const MaskStaticElement& record, MaskColor background);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MaskColor foreground_ = 0;
    MaskColor background_ = 0;
};

}  // namespace kivrano
