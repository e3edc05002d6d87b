#include "platform/engine/BoxCollider2D.h"

#include <cmath>

#include "platform/engine/Object.h"

Rect BoxCollider2D::WorldRect() const {
    const Vec3 position = Owner()->Position();
    const Vec3 scale = Owner()->LossyScale();
    return {{position.x + offset.x * scale.x, position.y + offset.y * scale.y},
            {std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)}};
}
