// CComboText (see combo_text.h).
#include "mask/elements/combo_text.h"

#include "mask/elements/edit_text.h"
#include "mask/elements/key_codes.h"
#include "resources/resources.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace kivrano {

CComboText::CComboText(QWidget* parent, ElementHost* host, int number, const ElementStyle& style)
    : ElementWidget<QComboBox>(parent), CElement(this, host, number, style)
{
    setFocusPolicy(Qt::StrongFocus);
    setEditable(false);
    ApplyFont();
    ApplyColors();
    setEnabled(style.enabled);
}

void CComboText::Fill(const char* base, size_t stride, int count, int selection)
{
    std::vector<std::string> items;
    if (base && stride > 0) {
        for (int i = 0; i < count; ++i) {
            const char* text = base + static_cast<size_t>(i) * stride;
            size_t length = 0;
            while (length < stride && text[length] != '\0')
                ++length;
            items.emplace_back(text, length);
        }
    }
    Fill(items, selection);
}

void CComboText::Fill(const std::vector<std::string>& items, int selection)
{
    // A list filled before the layout placed it first gets its minimum width, so the items are
    // laid out for a real width.
    if (width() <= 0 || height() <= 0)
        resize(std::max(1, style_.minWidth), std::max(1, height()));
    clear();
    for (const std::string& item : items)
        addItem(QString::fromStdString(CutElementText(item)));
    setCurrentIndex(-1);
    if (selection >= 0)
        SetSelection(selection);
}

void CComboText::SetSelection(int index)
{
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

std::string CComboText::SelectedText() const
{
    const int index = currentIndex();
    if (index < 0 || index >= count())
        return {};
    return itemText(index).toStdString();
}

void CComboText::SetListClosedFunction(std::function<void(int)> function)
{
    listClosed_ = std::move(function);
}

void CComboText::AddFunctionKeyTexts(std::array<std::string, kFunctionKeySlots>& texts) const
{
    texts[5] = std::string(ResourceString(12716));  // "Keine Auswahl"
    if (dropped_) {
        texts[2] = "-";
        texts[13] = std::string(ResourceString(12703));  // "Auswählen"
    } else {
        texts[2] = std::string(ResourceString(12706));  // "Liste"
        texts[13] = "-";
    }
}

int CComboText::DropHeight() const
{
    const QWidget* window = parentWidget();
    if (!window)
        return 200;
    const int below = window->height() - (y() + height());
    return std::max(style_.dropFull ? window->height() : below, height());
}

void CComboText::showPopup()
{
    // The list fits into the mask window below the cell (with DROPFULL: the window's height).
    const int rowHeight = std::max(1, view()->sizeHintForRow(0));
    setMaxVisibleItems(std::max(1, DropHeight() / rowHeight));
    dropped_ = true;
    QComboBox::showPopup();
    if (host_)
        host_->FunctionKeysChanged(number_);
}

void CComboText::hidePopup()
{
    const bool wasDropped = dropped_;
    QComboBox::hidePopup();
    dropped_ = false;
    if (!wasDropped || !host_)
        return;
    host_->FunctionKeysChanged(number_);
    if (listClosed_)
        listClosed_(number_);
}

void CComboText::keyPressEvent(QKeyEvent* event)
{
    if (!host_) {
        event->ignore();
        return;
    }
    const int key = FrameworkKey(event);
    switch (key) {
        case KeyF2: showPopup(); return;
        case KeyF5: setCurrentIndex(-1); return;
        default:
            if (RouteFrameworkKey(key, kPassEnter | kPassEscape | kPassPaging | kPassUpDown |
                                           kPassSideways | kOnlyLabelledFunctionKeys))
                return;
    }
    QComboBox::keyPressEvent(event);
}

void CComboText::mousePressEvent(QMouseEvent* event)
{
    QComboBox::mousePressEvent(event);
}

void CComboText::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    if (host_)
        host_->ElementFocusIn(number_);
}

void CComboText::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // The open list takes the focus for a while; that is not leaving the element.
    if (host_ && !dropped_)
        host_->ElementFocusOut(number_);
}

}  // namespace kivrano
