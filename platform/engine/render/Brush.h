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

private:
    // Draw a texture over an area with positive size, flipped as asked.
    void Blit(SDL_Texture* texture, PixelRect area, Color tint, int flip, bool wholePixels,
              bool opaque) const;

    SDL_Renderer* renderer;
    TextureCache* textures;
};
