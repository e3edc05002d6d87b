/*
 * Works out a widget's area from its object's current position and scale on every call; a negative
 * (mirrored) scale still gives a positive size.
 */
#include "platform/engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"

Rect Widget::CanvasRect() const {
    const Vec3 position = Owner()->Position();
    const Vec3 scale = Owner()->LossyScale();
    return {{position.x, position.y}, {std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)}};
}

Rect Widget::TapRect(float leastSize) const {
    Rect area = CanvasRect();
    area.size = {std::max(area.size.x, leastSize), std::max(area.size.y, leastSize)};
    return area;
}
