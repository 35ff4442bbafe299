// The edit elements: CEditText and its kinds CEditInt, CEditDec, CEditDate, CEditTime, CEditBet
// and CEditFrei (single-line fields), and CMultiLineEdit for an EDITTEXT with MULTILINE. They
// filter the typed characters, keep a restore text for Escape, reformat their value and check its
// range when they are left.
#pragma once

#include "mask/elements/edit_rules.h"
#include "mask/elements/element.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <string>

namespace kivrano {

class CEditText : public ElementWidget<QLineEdit>, public CElement {
    Q_OBJECT
public:
    CEditText(QWidget* parent, ElementHost* host, int number, const ElementStyle& style);

    EditKind Kind() const { return EditKindOf(style_.kind); }
    // Set text: no change when equal; the text also becomes the restore text (when shorter than
    // 2000 characters, else the restore text is emptied); a focused field selects all its text.
    void SetText(const std::string& text) override;
    // The text, up to 499 characters.
    std::string Text() const override;
    const std::string& RestoreText() const { return restore_; }
    void FocusElement() override;

    void SetInt(int value);
    int GetInt() const;
    void SetDouble(double value);
    double GetDouble() const;
    void SetLimits(double minimum, double maximum);
    void SetDecimals(int komma);

    // The range check of the value kinds; true when the value passes.
    bool ValueValid() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void ApplyColors() override;

private:
    bool HandleFrameworkKey(int key);
    void ReportRangeFailure();

    std::string restore_;
    bool highlighted_ = false;
};

// The value kinds share CEditText; these names give each kind its own class for the registry.
class CEditInt : public CEditText {
public:
    using CEditText::CEditText;
};
class CEditDec : public CEditText {
public:
    using CEditText::CEditText;
};
class CEditDate : public CEditText {
public:
    using CEditText::CEditText;
};
class CEditTime : public CEditText {
public:
    using CEditText::CEditText;
};
class CEditBet : public CEditText {
public:
    using CEditText::CEditText;
};
class CEditFrei : public CEditText {
public:
    using CEditText::CEditText;
};

// A multi-line EDITTEXT: Enter, Page Up/Down and Up/Down stay in the field.
class CMultiLineEdit : public ElementWidget<QPlainTextEdit>, public CElement {
    Q_OBJECT
public:
    CMultiLineEdit(QWidget* parent, ElementHost* host, int number, const ElementStyle& style);
    void SetText(const std::string& text) override;
    std::string Text() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::string restore_;
};

// The text of an element as the application reads it: cut to 499 characters.
std::string CutElementText(const std::string& text);

}  // namespace kivrano
