#pragma once

#include <functional>

#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Widget.h"

// A horizontal slider from 0 to 1, set by pressing or dragging along it.
class SliderWidget : public Widget {
public:
    SliderWidget() { raycastTarget = true; }

    // Pictures of the track, the filled part and the knob (plain shapes when empty).
    SpritePtr track;
    SpritePtr fillSprite;
    SpritePtr knob;
    // Called with the new value whenever a person or SetValue changes it.
    std::function<void(float)> onValueChanged;

    // The value, 0..1.
    float Value() const { return value; }
    // Set the value (clamped) and tell onValueChanged if it changed.
    void SetValue(float v);
    // Set the value (clamped) without telling anyone.
    void SetValueWithoutNotify(float v);

    bool Interactable() const override { return true; }
    void OnPointerDown(Vec2 canvasPoint) override;
    void OnPointerDrag(Vec2 canvasPoint) override;

private:
    float value = 1;
};
