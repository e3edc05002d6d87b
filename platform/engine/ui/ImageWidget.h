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
    // Pixels of the picture's edge that keep their size when it stretches (corners as they
    // are, sides stretched one way only), drawn as that many canvas units; 0 stretches it all.
    float sliceBorder = 0;
};
