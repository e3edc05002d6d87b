/*
 * Turns one widget at a time into brush and text calls. Paint works out the screen rectangle,
 * opacity and tint, then picks a drawing path by the widget's concrete type. Sprites that are not
 * sliced go through Image, which puts a placeholder where pixels are missing, while sliders and
 * switches without sprites fall back to plain shapes. All sizes below Paint are screen pixels,
 * with the canvas scale already applied. Nothing is kept here between calls; rendered texts are
 * held by the TextPainter.
 */
#include "platform/engine/render/WidgetPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Assets.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/render/TextPainter.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/RawImageWidget.h"
#include "platform/engine/ui/SliderWidget.h"
#include "platform/engine/ui/SwitchWidget.h"
#include "platform/engine/ui/TextLabel.h"

namespace {

// How much of its colour a switched-off button keeps.
constexpr float dimmedShade = 0.5f;
// Only the red, green and blue of these four colours count: the alpha comes from the widget being
// drawn, so they fade with it.
const Color outlineColor = Color::Rgb(20, 20, 28);
const Color plainTrack = Color::Rgb(70, 70, 82);
const Color switchOn = Color::Rgb(76, 175, 80);
const Color switchOff = Color::Rgb(120, 120, 130);

Color WithAlpha(Color c, float alpha) {
    c.a = alpha;
    return c;
}

// Alpha is left alone, so a dimmed button gets darker without becoming see-through.
Color Shade(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

}  // namespace

void WidgetPainter::Paint(const Widget& widget, const Canvas& canvas) {
    // The two alphas multiply: a colour at 0.5 in a widget shown at 0.5 is drawn at 0.25.
    const float opacity = std::clamp(widget.color.a * widget.displayAlpha, 0.f, 1.f);
    if (opacity <= 0) {
        return;
    }
    const Rect rect = widget.CanvasRect();
    const Vec2 topLeft = canvas.CanvasToScreen({rect.Left(), rect.Top()});
    const float scale = canvas.Scale();
    const PixelRect area{topLeft.x, topLeft.y, rect.size.x * scale, rect.size.y * scale};
    Color tint = WithAlpha(widget.color, opacity);

    // This changes the tint only. The button is drawn by the chain below, and only if it also
    // matches one of the types there.
    if (auto* button = dynamic_cast<const ButtonWidget*>(&widget);
        button && !button->interactable) {
        tint = Shade(tint, dimmedShade);
    }
    if (auto* image = dynamic_cast<const ImageWidget*>(&widget)) {
        // A sprite without a texture must not reach SlicedImage, which reads the texture's size at
        // once; it goes to Image and gets the placeholder.
        if (image->sprite && image->sliceBorder > 0 && image->sprite->texture) {
            SlicedImage(image->sprite->texture, area, tint, image->sliceBorder, scale);
        } else if (image->sprite) {
            Image(image->sprite, area, tint, image->preserveAspect);
        } else if (image->fill) {
            brush.Rectangle(area, tint);
        }
    } else if (auto* raw = dynamic_cast<const RawImageWidget*>(&widget)) {
        // Unlike a sprite, a raw image without pixels draws nothing. The height test also protects
        // the division below.
        if (raw->texture && raw->texture->Width() > 0 && raw->texture->Height() > 0) {
            const float aspect = static_cast<float>(raw->texture->Width()) / raw->texture->Height();
            brush.Picture(raw->texture, raw->preserveAspect ? Brush::Fit(area, aspect) : area,
                          tint);
        }
    } else if (auto* label = dynamic_cast<const TextLabel*>(&widget)) {
        Text(*label, area, scale, opacity);
    } else if (auto* slider = dynamic_cast<const SliderWidget*>(&widget)) {
        Slider(*slider, area, tint);
    } else if (auto* toggle = dynamic_cast<const SwitchWidget*>(&widget)) {
        Switch(*toggle, area, tint);
    }
}

void WidgetPainter::Image(const SpritePtr& sprite, PixelRect area, Color tint,
                          bool preserveAspect) {
    // A sprite without pixels is a missing picture: show the placeholder, as the pack does.
    TexturePtr texture = sprite->texture;
    // The swap comes before the fit, so the placeholder keeps its own proportions and the division
    // never sees the empty texture's height.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
        texture = Assets::Placeholder();
    }
    if (preserveAspect) {
        area = Brush::Fit(area, static_cast<float>(texture->Width()) / texture->Height());
    }
    brush.Picture(texture, area, tint);
}

void WidgetPainter::SlicedImage(const TexturePtr& texture, PixelRect area, Color tint, float border,
                                float scale) {
    const float width = static_cast<float>(texture->Width());
    const float height = static_cast<float>(texture->Height());
    // The border never takes more than half of the picture or of the area.
    const float source = std::min({border, width / 2, height / 2});
    // One border size serves both axes, so corners keep their shape. A border of 20 on a 30 x 100
    // picture is cut to 15; at scale 2 it wants 30 pixels, but an area 50 x 200 allows 25, which
    // leaves the middle column no width.
    const float drawn = std::min({source * scale, area.w / 2, area.h / 2});
    // Four edges bound three cells, cell i running from edge i to edge i + 1. A picture 64 wide
    // with a border of 10 has edges 0, 10, 54 and 64, so its columns are 10, 44 and 10 wide.
    const float sourceX[] = {0, source, width - source, width};
    const float sourceY[] = {0, source, height - source, height};
    const float areaX[] = {area.x, area.x + drawn, area.x + area.w - drawn, area.x + area.w};
    const float areaY[] = {area.y, area.y + drawn, area.y + area.h - drawn, area.y + area.h};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            brush.PicturePart(texture,
                              {sourceX[column], sourceY[row], sourceX[column + 1] - sourceX[column],
                               sourceY[row + 1] - sourceY[row]},
                              {areaX[column], areaY[row], areaX[column + 1] - areaX[column],
                               areaY[row + 1] - areaY[row]},
                              tint);
        }
    }
}

void WidgetPainter::Text(const TextLabel& label, PixelRect area, float scale, float opacity) {
    TextPainter::Request request;
    request.text = label.text;
    // The font size is scaled before rendering, so the finished texture is drawn at its own size
    // and stays sharp: 18 at scale 1.25 is 22.5, rounded to 23.
    request.pixelSize = static_cast<int>(std::lround(label.fontSize * scale));
    request.bold = label.bold;
    // At least 1, because 0 means no limit in a request: an area 0.4 pixels wide would otherwise
    // turn wrapping off.
    request.wrapWidth = std::max(static_cast<int>(area.w), 1);
    request.fitHeight = std::max(static_cast<int>(area.h), 1);
    request.align = label.align;
    request.rightToLeft = label.rightToLeft;
    // Clamped first, since a value outside 0 to 1 would not fit the byte; 0.5 becomes 128.
    const auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    // The colour is part of the request but the opacity is not. Opacity is applied as a white tint
    // when drawing, so a fading label keeps using the same texture.
    request.r = channel(label.color.r);
    request.g = channel(label.color.g);
    request.b = channel(label.color.b);
    const TextPainter::Rendered* fill = texts.Get(request);
    if (!fill) {
        return;
    }
    // Placed by the alignment across, centred down the area.
    float x = area.x + (area.w - fill->width) / 2;
    if (label.align == TextAlign::Left) {
        x = area.x;
    } else if (label.align == TextAlign::Right) {
        x = area.x + area.w - fill->width;
    }
    const float y = area.y + (area.h - fill->height) / 2;
    const auto place = [&](const TextPainter::Rendered& r, float dx, float dy, Color tint) {
        brush.Picture(r.texture,
                      {x + dx, y + dy, static_cast<float>(r.width), static_cast<float>(r.height)},
                      tint);
    };
    if (label.outline) {
        request.r = channel(outlineColor.r);
        request.g = channel(outlineColor.g);
        request.b = channel(outlineColor.b);
        // The fill is still drawn after this second Get, so the pointer from the first must stay
        // valid across it.
        if (const TextPainter::Rendered* dark = texts.Get(request)) {
            // The outline is eight dark copies shifted by d around the text, with the fill drawn
            // last on top. Size 40 gives 2.5, rounded to 3; small sizes still get 1.
            const float d = std::max(1.f, std::round(request.pixelSize / 16.f));
            for (int oy = -1; oy <= 1; ++oy) {
                for (int ox = -1; ox <= 1; ++ox) {
                    if (ox != 0 || oy != 0) {
                        place(*dark, ox * d, oy * d, WithAlpha(Color::White(), opacity));
                    }
                }
            }
        }
    }
    place(*fill, 0, 0, WithAlpha(Color::White(), opacity));
}

void WidgetPainter::Slider(const SliderWidget& slider, PixelRect area, Color tint) {
    // Used as a fraction of the width: 0.25 on a track 200 wide fills 50 pixels and centres the
    // knob there.
    const float value = slider.Value();
    if (slider.track) {
        Image(slider.track, area, tint, false);
    } else {
        brush.Pill(area, WithAlpha(plainTrack, tint.a));
    }
    PixelRect filled = area;
    filled.w = area.w * value;
    if (filled.w > 0) {
        if (slider.fillSprite) {
            Image(slider.fillSprite, filled, tint, false);
        } else {
            // A pill is never narrower than it is high, so a low value still shows a round end: 4
            // pixels of a track 20 high are drawn 20 wide.
            brush.Pill({filled.x, filled.y, std::max(filled.w, filled.h), filled.h}, tint);
        }
    }
    // The knob is a little taller than the track and centred on the value.
    const float knobSize = area.h * 1.6f;
    // The knob overhangs the area: at height 20 it is 32 across, 6 beyond the top and bottom, and
    // 16 past the left end at value 0.
    const Vec2 centre{area.x + area.w * value, area.y + area.h / 2};
    if (slider.knob) {
        Image(slider.knob, {centre.x - knobSize / 2, centre.y - knobSize / 2, knobSize, knobSize},
              tint, true);
    } else {
        brush.Disc(centre, knobSize / 2, WithAlpha(Color::White(), tint.a));
    }
}

void WidgetPainter::Switch(const SwitchWidget& toggle, PixelRect area, Color tint) {
    // Each state is looked at separately, so a switch with only one sprite shows plain shapes in
    // its other state.
    if (const SpritePtr& sprite = toggle.IsOn() ? toggle.onSprite : toggle.offSprite) {
        Image(sprite, area, tint, false);
        return;
    }
    const Color back = toggle.IsOn() ? switchOn : switchOff;
    brush.Pill(area, {back.r * tint.r, back.g * tint.g, back.b * tint.b, tint.a});
    // In an area 60 x 30 the radius is 15 and the inset 2.25, so the disc has radius 12.75 and
    // sits at 45 when on, 15 when off.
    const float radius = std::min(area.w, area.h) / 2;
    const float inset = radius * 0.15f;
    const float cx = toggle.IsOn() ? area.x + area.w - radius : area.x + radius;
    brush.Disc({cx, area.y + area.h / 2}, radius - inset, WithAlpha(Color::White(), tint.a));
}
