#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;
class TextureCache;

// An area on the screen in pixels: left, top, width, height.
struct PixelRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

// The drawing primitives of the renderer: tinted pictures and plain filled shapes.
class Brush {
public:
    Brush(SDL_Renderer* renderer, TextureCache& textures)
        : renderer(renderer), textures(&textures) {}

    // A picture stretched over an area, tinted, at an opacity; mirrored on negative sizes.
    void Picture(const TexturePtr& texture, PixelRect area, Color tint) const;
    // Start scaling a picture ahead for a Picture over this area later in the frame.
    void ScaleAhead(const TexturePtr& texture, PixelRect area, Color tint) const;
    // The part of a picture inside `source` (its pixels) stretched over an area, tinted.
    void PicturePart(const TexturePtr& texture, PixelRect source, PixelRect area, Color tint) const;
    // A texture already on the card, such as a rendered text, likewise.
    void Picture(SDL_Texture* texture, PixelRect area, Color tint) const;
    // A filled rectangle.
    void Rectangle(PixelRect area, Color color) const;
    // A filled disc.
    void Disc(Vec2 centre, float radius, Color color) const;
    // A filled rectangle with fully rounded ends (a pill) along its longer side.
    void Pill(PixelRect area, Color color) const;
    // The largest area of the given width-to-height ratio centred inside an area.
    static PixelRect Fit(PixelRect area, float aspect);
    // The renderer drawn into.
    SDL_Renderer* Renderer() const { return renderer; }
    // While `box` is set, nothing is drawn: each primitive grows the box (left, top, right,
    // bottom in whole pixels, right and bottom excluded) by the pixels it would touch. With
    // `clips`, it is left true only if every primitive would come out pixel for pixel the same
    // when clipped to part of its area (pictures copied unmirrored at their own size).
    void MeasureInto(int* box, bool* clips = nullptr) {
        measured = box;
        measuredClips = clips;
    }

private:
    // Grow the measured box by an area, with a pixel to spare for rounding on each side; the
    // primitive would draw the same clipped if `clips`.
    void Measure(PixelRect area, bool clips = false) const;

    // Draw a texture over an area with positive size, flipped as asked.
    void Blit(SDL_Texture* texture, PixelRect area, Color tint, int flip, bool wholePixels,
              bool opaque) const;

    SDL_Renderer* renderer;
    TextureCache* textures;
    int* measured = nullptr;
    bool* measuredClips = nullptr;
};
