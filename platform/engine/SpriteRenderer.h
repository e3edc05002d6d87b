#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

// Draws a sprite at its object's world position and scale.
class SpriteRenderer : public Behaviour {
public:
    // The picture; nothing is drawn without one.
    SpritePtr sprite;
    // Tint and opacity.
    Color color;
    // Higher orders draw in front; equal orders draw in creation order.
    int sortingOrder = 0;

    // The drawn area in world units (the sprite's size times the object's world scale).
    Rect WorldBounds() const;
};
