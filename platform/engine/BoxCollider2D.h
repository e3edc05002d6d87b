#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

// A rectangular tap area on a world object; switched on and off through `enabled`.
class BoxCollider2D : public Behaviour {
public:
    // Size in the object's local units (multiplied by its world scale).
    Vec2 size{1, 1};
    // Offset of the centre from the object's position, in local units.
    Vec2 offset;
    // Least width and height of the tap area on screen, in pixels (0 for none): a small
    // object's area grows around its centre to this size.
    float minScreenSize = 0;

    // The tap area in world units.
    Rect WorldRect() const;
    // The tap area in world units on a screen of this many pixels per unit, grown to the
    // least screen size.
    Rect TapRect(float pixelsPerUnit) const;
};
