/*
 * Works out a sprite's drawn rectangle as a centre and a size.
 */
#include "platform/engine/SpriteRenderer.h"

#include <cmath>

#include "platform/engine/Object.h"

// With pivot x 0 and width 2, the centre lies 1 right of the position.
Rect SpriteRenderer::WorldBounds() const {
    const Vec3 position = Owner()->Position();
    if (!sprite) {
        return {{position.x, position.y}, {0, 0}};
    }
    const Vec3 scale = Owner()->LossyScale();
    const Vec2 size = sprite->WorldSize();
    // A negative scale must still give a positive extent.
    const float width = std::fabs(size.x * scale.x);
    const float height = std::fabs(size.y * scale.y);
    // The pivot sits on the object's position.
    return {{position.x + (0.5f - sprite->pivot.x) * width,
             position.y + (0.5f - sprite->pivot.y) * height},
            {width, height}};
}
