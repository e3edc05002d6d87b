#pragma once

#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Widget.h"

// Shows a sprite stretched over the widget's area.
class ImageWidget : public Widget {
public:
    // The picture; an empty image draws a plain rectangle of `color` only if `fill` is set.
    SpritePtr sprite;
    // Draw a rectangle of `color` when there is no sprite.
    bool fill = false;
    // Keep the sprite's width-to-height ratio inside the area.
    bool preserveAspect = false;
};
