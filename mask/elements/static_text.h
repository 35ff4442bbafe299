// The text elements that only show text: CStaticText and CColorText (with colour marks). Neither
// takes the focus.
#pragma once

#include "mask/elements/element.h"

#include <QLabel>

namespace kivrano {

class CStaticText : public QLabel, public CElement {
    Q_OBJECT
public:
    CStaticText(QWidget* parent, ElementHost* host, int number, const ElementStyle& style);
    // The window text changes only when it differs.
    void SetText(const std::string& text) override;
    std::string Text() const override;

protected:
    void ApplyColors() override;
};

class CColorText : public CStaticText {
    Q_OBJECT
public:
    using CStaticText::CStaticText;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace kivrano
