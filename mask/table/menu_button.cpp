// CMenuButton: Space goes to the table as a key of its own; everything else as a push button.
#include "mask/table/menu_button.h"

#include "mask/elements/key_codes.h"

#include <QKeyEvent>

namespace kivrano {

CMenuButton::CMenuButton(QWidget* parent, ElementHost* host, int number, const ElementStyle& style)
    : CPushButton(parent, host, number, style)
{
}

void CMenuButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        event->accept();
        if (host_)
            host_->NavigateKey(number_, KeySpace);
        return;
    }
    CPushButton::keyPressEvent(event);
}

}  // namespace kivrano
