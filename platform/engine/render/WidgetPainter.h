#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/render/Brush.h"

class Canvas;
class SliderWidget;
class SwitchWidget;
class TextLabel;
class TextPainter;
class Widget;

// Draws interface widgets through the canvas: images, raw images, texts, buttons, sliders and
// switches.
class WidgetPainter {
public:
    // Paints with `brush` (measuring when it measures) and `texts`, which outlive this.
    WidgetPainter(const Brush& brush, TextPainter& texts) : brush(brush), texts(texts) {}

    // Draw one widget at its canvas area.
    void Paint(const Widget& widget, const Canvas& canvas);

private:
    void Image(const SpritePtr& sprite, PixelRect area, Color tint, bool preserveAspect);
    // A picture in nine parts: corners kept, sides and middle stretched.
    void SlicedImage(const TexturePtr& texture, PixelRect area, Color tint, float border,
                     float scale);
    void Text(const TextLabel& label, PixelRect area, float scale, float opacity);
    void Slider(const SliderWidget& slider, PixelRect area, Color tint);
    void Switch(const SwitchWidget& toggle, PixelRect area, Color tint);

    const Brush& brush;
    TextPainter& texts;
};
