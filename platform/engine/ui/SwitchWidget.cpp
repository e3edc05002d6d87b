/*
 * Flips the state when a press ends over the widget and reports real changes only.
 */
#include "platform/engine/ui/SwitchWidget.h"

void SwitchWidget::SetIsOn(bool on) {
    if (on == isOn) {
        return;
    }
    isOn = on;
    if (onValueChanged) {
        // A copy, so the handler may replace onValueChanged while it runs.
        auto handler = onValueChanged;
        handler(isOn);
    }
}

void SwitchWidget::OnPointerUp(Vec2, bool inside) {
    if (inside) {
        SetIsOn(!isOn);
    }
}
