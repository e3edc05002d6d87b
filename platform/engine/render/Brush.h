#pragma once

#include "platform/engine/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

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
    explicit Brush(SDL_Renderer* renderer) : renderer(renderer) {}

    // A picture stretched over an area, tinted, at an opacity; mirrored on negative sizes.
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
    SDL_Renderer* renderer;
};
