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

    // The tap area in world units.
    Rect WorldRect() const;
};
