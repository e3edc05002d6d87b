#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

// An interface element on the canvas. Its object's transform is in canvas units (reference
// 540 x 960, centre 0,0, y up). Widgets draw in hierarchy order (later ones in front) above
// the world, and take taps before any world collider.
class Widget : public Behaviour {
public:
    // Full size in canvas units at scale 1.
    Vec2 size{100, 100};
    // Tint and opacity.
    Color color;
    // Extra opacity multiplier for fades that must not touch `color` (1 = as the colour says).
    float displayAlpha = 1;
    // Whether taps stop at this widget even if it does nothing with them.
    bool raycastTarget = false;

    // The area on the canvas, through the object's position and scale.
    Rect CanvasRect() const;
    // The area that takes taps: CanvasRect grown around its centre to the least tap size
    // (given in canvas units) where it is smaller.
    Rect TapRect(float leastSize) const;
    // Whether the widget reacts to presses now.
    virtual bool Interactable() const { return raycastTarget; }
    // A press landed on the widget.
    virtual void OnPointerDown(Vec2 canvasPoint) { (void)canvasPoint; }
    // The pointer moved while this widget was pressed.
    virtual void OnPointerDrag(Vec2 canvasPoint) { (void)canvasPoint; }
    // The press ended; inside tells whether it ended over the widget.
    virtual void OnPointerUp(Vec2 canvasPoint, bool inside) {
        (void)canvasPoint;
        (void)inside;
    }
};
