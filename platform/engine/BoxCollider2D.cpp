/*
 * Derives the tap rectangle from the owner's position and scale alone; rotation is not applied.
 */
#include "platform/engine/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"

Rect BoxCollider2D::WorldRect() const {
    const Vec3 position = Owner()->Position();
    const Vec3 scale = Owner()->LossyScale();
    // A mirrored object keeps a positive size: scale -2 turns width 1 into 2 and offset 1 into -2.
    return {{position.x + offset.x * scale.x, position.y + offset.y * scale.y},
            {std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)}};
}

Rect BoxCollider2D::TapRect(float pixelsPerUnit) const {
    Rect area = WorldRect();
    if (minScreenSize > 0 && pixelsPerUnit > 0) {
        const float least = minScreenSize / pixelsPerUnit;
        area.size = {std::max(area.size.x, least), std::max(area.size.y, least)};
    }
    return area;
}
