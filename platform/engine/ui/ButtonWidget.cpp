#include "platform/engine/ui/ButtonWidget.h"

void ButtonWidget::Click() {
    if (interactable && onClick) {
        // A copy: the handler may replace onClick or destroy the button.
        auto handler = onClick;
        handler();
    }
}

void ButtonWidget::OnPointerUp(Vec2, bool inside) {
    if (inside) {
        Click();
    }
}
