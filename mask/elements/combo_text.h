// CComboText: a drop-down list filled from an item array. F2 opens the list, F5 clears the
// selection, and closing the list calls the list-closed function the application registered.
#pragma once

#include "mask/elements/element.h"

#include <QComboBox>

#include <functional>
#include <string>
#include <vector>

namespace kivrano {

class CComboText : public ElementWidget<QComboBox>, public CElement {
    Q_OBJECT
public:
    CComboText(QWidget* parent, ElementHost* host, int number, const ElementStyle& style);

    // Empties the list and adds item i from the text at base + i x stride (cut to 499
    // characters); then selects `selection` when it is not negative. A null base or a stride of
    // 0 with items gives an empty list.
    void Fill(const char* base, size_t stride, int count, int selection);
    void Fill(const std::vector<std::string>& items, int selection);
    void SetSelection(int index);
    int GetSelection() const { return currentIndex(); }
    // The text of the selected item, empty without a selection.
    std::string SelectedText() const;
    void SetListClosedFunction(std::function<void(int element)> function);

    bool Dropped() const { return dropped_; }
    void AddFunctionKeyTexts(std::array<std::string, kFunctionKeySlots>& texts) const override;

    // The height the open list may take: down to the bottom of the mask window below the cell,
    // or the whole height of the mask window with DROPFULL.
    int DropHeight() const;

    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void(int)> listClosed_;
    bool dropped_ = false;
};

}  // namespace kivrano
