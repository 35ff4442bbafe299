// CMyMessageBox: the framework's own message box for texts with markup. It shows the text's runs
// with their fonts, colours and alignment, one of four icons and a button set, laid out by
// LayoutMessage. exec() returns the id of the pressed button (2 for Escape and the close box).
#pragma once

#include "mask/dialogs/markup.h"
#include "mask/dialogs/message_layout.h"
#include "mask/dialogs/message_type.h"

#include <QDialog>
#include <QFont>

#include <array>
#include <string_view>

class QLabel;
class QPushButton;

namespace kivrano {

class CMyMessageBox : public QDialog {
    Q_OBJECT
public:
    CMyMessageBox(std::string_view text, unsigned type, QWidget* parent = nullptr);

    const std::vector<MarkupRun>& Runs() const { return runs_; }
    const MessageLayout& Layout() const { return layout_; }
    // The button with the given id (1, 2, 6, 7); hidden and disabled when not in the set.
    QPushButton* Button(int id) const;
    QPushButton* DefaultButton() const { return Button(buttons_.defaultId); }
    // The icon with the given id (18201 to 18204); only the type's icon is shown.
    QLabel* Icon(int id) const;

    // The font a run is measured and drawn with.
    QFont RunFont(const MarkupRun& run) const;

    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void MakeButtons();
    void MakeIcons(int shownIcon);
    void PlaceOnMainWindow();
    void FocusDefault();

    std::vector<MarkupRun> runs_;
    MessageLayout layout_;
    MessageButtons buttons_;
    std::array<QPushButton*, 4> buttonWidgets_{};  // ids 2, 1, 6, 7
    std::array<QLabel*, 4> iconWidgets_{};         // ids 18201 to 18204
};

}  // namespace kivrano
