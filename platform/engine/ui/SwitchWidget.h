#pragma once

#include <functional>

#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Widget.h"

// An on/off switch: a tap flips it.
class SwitchWidget : public Widget {
public:
    SwitchWidget() { raycastTarget = true; }

    // Pictures for the two states.
    SpritePtr onSprite;
    SpritePtr offSprite;
    // Called with the new state whenever a person or SetIsOn changes it.
    std::function<void(bool)> onValueChanged;

    // The state.
    bool IsOn() const { return isOn; }
    // Set the state and tell onValueChanged if it changed.
    void SetIsOn(bool on);
    // Set the state without telling anyone (showing a state is not a switch action).
    void SetIsOnWithoutNotify(bool on) { isOn = on; }

    bool Interactable() const override { return true; }
    void OnPointerUp(Vec2 canvasPoint, bool inside) override;

private:
    bool isOn = false;
};
