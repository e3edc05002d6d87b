/*
 * Turns the pointer's horizontal position into a value from 0 to 1 and reports changes to the
 * handler.
 */
#include "platform/engine/ui/SliderWidget.h"

#include <algorithm>

void SliderWidget::SetValue(float v) {
    const float clamped = std::clamp(v, 0.f, 1.f);
    if (clamped == value) {
        return;
    }
    value = clamped;
    if (onValueChanged) {
        // The value is stored before the call, and the copy keeps the handler alive if it replaces
        // onValueChanged.
        auto handler = onValueChanged;
        handler(value);
    }
}

void SliderWidget::SetValueWithoutNotify(float v) {
    value = std::clamp(v, 0.f, 1.f);
}

void SliderWidget::OnPointerDown(Vec2 canvasPoint) {
    OnPointerDrag(canvasPoint);
}

void SliderWidget::OnPointerDrag(Vec2 canvasPoint) {
    const Rect area = CanvasRect();
    // Without a width the division below has no meaning, so the value stays.
    if (area.size.x <= 0) {
        return;
    }
    // With the left edge at -100 and a width of 200, x = 50 gives 0.75; positions past the ends
    // are clamped.
    SetValue((canvasPoint.x - area.Left()) / area.size.x);
}
