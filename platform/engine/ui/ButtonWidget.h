#pragma once

#include <functional>

#include "platform/engine/ui/ImageWidget.h"

// A tappable picture: runs onClick when a press starts and ends over it.
class ButtonWidget : public ImageWidget {
public:
    ButtonWidget() { raycastTarget = true; }

    // What a tap does.
    std::function<void()> onClick;
    // Switched off buttons stay visible, dimmed, and ignore taps.
    bool interactable = true;

    // Run onClick as a tap would.
    void Click();
    bool Interactable() const override { return interactable; }
    void OnPointerUp(Vec2 canvasPoint, bool inside) override;
};
