// The drop-down cell of a COMBOTEXT column. While its list is closed, the moving keys (Tab, Enter,
// Escape, paging, Home, End, arrows) go to the table; F2 opens the list, F5 clears the selection,
// other function keys go to the table. The table fills it from the column's items and writes the
// selected text or index back into the record.
#pragma once

#include "mask/elements/element.h"

#include <QComboBox>

#include <string>
#include <vector>

namespace kivrano {

class CTableComboCell : public QComboBox, public CElement {
    Q_OBJECT
public:
    CTableComboCell(QWidget* parent, ElementHost* host, int number, const ElementStyle& style);

    // Replaces the items (each cut to 499 characters) and selects index (none when negative or
    // outside the items).
    void Fill(const std::vector<std::string>& items, int index);
    int Selection() const { return currentIndex(); }
    // The selected item's text, empty when nothing is selected.
    std::string SelectedText() const;

    void SetText(const std::string& text) override;
    std::string Text() const override { return SelectedText(); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kivrano
