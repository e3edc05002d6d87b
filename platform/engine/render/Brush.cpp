/*
 * Turns float areas and colours into SDL draw calls on one renderer: pictures as tinted texture
 * copies, discs and pills as untextured triangle fans. A shared picture first becomes an SDL
 * texture through the TextureCache, either as it is or as a copy scaled to the target, and then
 * goes through Blit; a part of a picture is copied directly. Tint, opacity and blend mode are
 * state of the SDL texture and outlast a draw, so each copy sets all three again. Nothing is
 * sorted here: later calls cover earlier ones.
 */
#include "platform/engine/render/Brush.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/engine/render/TextureCache.h"

namespace {

// Clamping comes before the cast, so a value outside 0 to 1 cannot wrap round; 0.5 gives 127.5,
// which rounds to 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// A triangle fan around a centre through the given rim points.
void Fan(SDL_Renderer* renderer, Vec2 centre, const std::vector<Vec2>& rim, Color color) {
    const SDL_Color c = ToSdl(color);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(rim.size() + 1);
    vertices.push_back({{centre.x, centre.y}, c, {0, 0}});
    for (const Vec2& p : rim) {
        vertices.push_back({{p.x, p.y}, c, {0, 0}});
    }
    std::vector<int> indices;
    indices.reserve(rim.size() * 3);
    for (std::size_t i = 0; i < rim.size(); ++i) {
        indices.push_back(0);
        indices.push_back(static_cast<int>(i + 1));
        // The modulo closes the fan: with four rim points the last triangle is 0, 4, 1.
        indices.push_back(static_cast<int>((i + 1) % rim.size() + 1));
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

// Points along an arc of a circle, from angle `from` over `sweep` radians.
void Arc(std::vector<Vec2>& out, Vec2 centre, float radius, float from, float sweep) {
    // About one segment for every 3 pixels of arc: a full circle of radius 10 is 62.8 long and
    // gets 20, while radius 30 would get 62 and is held to 48.
    const int steps = std::clamp(static_cast<int>(radius * sweep / 3), 4, 48);
    // Both ends are included, so steps + 1 points are added.
    for (int i = 0; i <= steps; ++i) {
        const float a = from + sweep * i / steps;
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
}

}  // namespace

namespace {

// Turn negative sizes into flips; returns the flip flags.
int Unmirror(PixelRect& area) {
    // The area keeps covering the same pixels: x 100 with w -40 becomes x 60 with w 40 and a
    // horizontal flip.
    int flip = SDL_FLIP_NONE;
    if (area.w < 0) {
        area.x += area.w;
        area.w = -area.w;
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (area.h < 0) {
        area.y += area.h;
        area.h = -area.h;
        flip |= SDL_FLIP_VERTICAL;
    }
    return flip;
}

}  // namespace

void Brush::Picture(const TexturePtr& texture, PixelRect area, Color tint) const {
    if (!texture || tint.a <= 0) {
        return;
    }
    // The flip is taken out first, because the edges rounded below and the size asked of GetSized
    // need a positive width and height.
    const int flip = Unmirror(area);
    // An opaque picture drawn at full opacity is copied: far cheaper than blending it.
    const bool opaque = tint.a >= 1 && textures->IsOpaque(texture);
    if (!textures->Prescales()) {
        Blit(textures->Get(texture), area, tint, flip, false, opaque);
        return;
    }
    // Whole pixels, so that the scaled copy is drawn at exactly its own size.
    const float left = std::round(area.x);
    const float top = std::round(area.y);
    // The far edge is rounded, not the width: x 10.4 with w 5.2 runs from 10 to 16 and is 6 wide,
    // where rounding the width alone would give 5.
    const float width = std::round(area.x + area.w) - left;
    const float height = std::round(area.y + area.h) - top;
    SDL_Texture* sized =
        textures->GetSized(texture, static_cast<int>(width), static_cast<int>(height));
    Blit(sized, {left, top, width, height}, tint, flip, true, opaque);
}

void Brush::PicturePart(const TexturePtr& texture, PixelRect source, PixelRect area,
                        Color tint) const {
    // This takes the texture from Get even when the cache prescales, since `source` is in the
    // picture's own pixels and would not fit a scaled copy. Negative sizes draw nothing here
    // instead of mirroring.
    SDL_Texture* card = texture ? textures->Get(texture) : nullptr;
    if (!card || tint.a <= 0 || area.w <= 0 || area.h <= 0 || source.w <= 0 || source.h <= 0) {
        return;
    }
    const SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(card, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(card, c.a);
    SDL_SetTextureBlendMode(card, SDL_BLENDMODE_BLEND);
    const SDL_Rect from{static_cast<int>(source.x), static_cast<int>(source.y),
                        static_cast<int>(source.w), static_cast<int>(source.h)};
    // Whole pixels, so that neighbouring parts meet without seams.
    const float left = std::round(area.x);
    const float top = std::round(area.y);
    // Two parts that share an edge at 10.5 both round it to 11, so the first ends where the second
    // begins.
    const SDL_Rect to{static_cast<int>(left), static_cast<int>(top),
                      static_cast<int>(std::round(area.x + area.w) - left),
                      static_cast<int>(std::round(area.y + area.h) - top)};
    SDL_RenderCopy(renderer, card, &from, &to);
}

void Brush::Picture(SDL_Texture* texture, PixelRect area, Color tint) const {
    if (!texture || tint.a <= 0) {
        return;
    }
    const int flip = Unmirror(area);
    // Nothing is known about this texture's alpha, so it is drawn as not opaque and blended.
    Blit(texture, area, tint, flip, false, false);
}

void Brush::Blit(SDL_Texture* texture, PixelRect area, Color tint, int flip, bool wholePixels,
                 bool opaque) const {
    if (!texture || area.w <= 0 || area.h <= 0) {
        return;
    }
    const SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // Without blending the texture's pixels replace what is below, alpha included, so `opaque` may
    // be passed only when no pixel is see-through.
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const auto flipFlags = static_cast<SDL_RendererFlip>(flip);
    if (wholePixels) {
        // The casts cut off fractions, so a caller that asks for whole pixels must have rounded
        // the area already.
        const SDL_Rect dest{static_cast<int>(area.x), static_cast<int>(area.y),
                            static_cast<int>(area.w), static_cast<int>(area.h)};
        if (flip == SDL_FLIP_NONE) {
            SDL_RenderCopy(renderer, texture, nullptr, &dest);
        } else {
            SDL_RenderCopyEx(renderer, texture, nullptr, &dest, 0, nullptr, flipFlags);
        }
        return;
    }
    const SDL_FRect dest{area.x, area.y, area.w, area.h};
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, texture, nullptr, &dest);
    } else {
        SDL_RenderCopyExF(renderer, texture, nullptr, &dest, 0, nullptr, flipFlags);
    }
}

void Brush::Rectangle(PixelRect area, Color color) const {
    if (color.a <= 0) {
        return;
    }
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    const SDL_FRect rect{area.x, area.y, std::fabs(area.w), std::fabs(area.h)};
    SDL_RenderFillRectF(renderer, &rect);
}

void Brush::Disc(Vec2 centre, float radius, Color color) const {
    if (color.a <= 0 || radius <= 0) {
        return;
    }
    std::vector<Vec2> rim;
    Arc(rim, centre, radius, 0, 2 * std::numbers::pi_v<float>);
    // The full sweep ends on the angle it began with; the repeated point goes, as Fan joins the
    // last point to the first itself.
    rim.pop_back();
    Fan(renderer, centre, rim, color);
}

void Brush::Pill(PixelRect area, Color color) const {
    if (color.a <= 0 || area.w <= 0 || area.h <= 0) {
        return;
    }
    constexpr float pi = std::numbers::pi_v<float>;
    std::vector<Vec2> rim;
    const Vec2 centre{area.x + area.w / 2, area.y + area.h / 2};
    if (area.w >= area.h) {
        const float r = area.h / 2;
        // With y pointing down, -pi / 2 is the top: the right cap runs from top to bottom and the
        // left one from bottom to top, and the fan's joins between them form the straight sides.
        // An area 100 by 20 has r 10 and cap centres at x + 90 and x + 10.
        Arc(rim, {area.x + area.w - r, centre.y}, r, -pi / 2, pi);
        Arc(rim, {area.x + r, centre.y}, r, pi / 2, pi);
    } else {
        const float r = area.w / 2;
        // The bottom cap runs from right to left, then the top cap from left to right, which keeps
        // the rim in one direction round the centre.
        Arc(rim, {centre.x, area.y + area.h - r}, r, 0, pi);
        Arc(rim, {centre.x, area.y + r}, r, pi, pi);
    }
    Fan(renderer, centre, rim, color);
}

PixelRect Brush::Fit(PixelRect area, float aspect) {
    if (aspect <= 0 || area.w <= 0 || area.h <= 0) {
        return area;
    }
    PixelRect fitted = area;
    // An area of 200 by 100 at aspect 1 is too wide, so it becomes 100 wide and moves right by 50;
    // at aspect 4 it becomes 50 high and moves down by 25.
    if (area.w / area.h > aspect) {
        fitted.w = area.h * aspect;
        fitted.x += (area.w - fitted.w) / 2;
    } else {
        fitted.h = area.w / aspect;
        fitted.y += (area.h - fitted.h) / 2;
    }
    return fitted;
}
