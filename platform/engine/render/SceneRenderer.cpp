/*
 * Turns the engine's current state into one drawn frame. Prepare lays the engine out and fills the
 * shared draw list, and Draw then works from that list alone, so the two must run in that order
 * with the engine unchanged between them. With a composition, a leading run of settled entries is
 * copied from a kept picture and only the rest is drawn over it; otherwise the screen is cleared
 * and the whole list is drawn.
 */
#include "platform/engine/render/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/render/Composition.h"
#include "platform/engine/render/TextPainter.h"
#include "platform/engine/render/TextureCache.h"
#include "platform/engine/render/WidgetPainter.h"

namespace {

// Linear blend of all four channels: t = 0 gives a, t = 1 gives b. It does not clamp t, so the
// caller does.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The screen area of a world rectangle.
PixelRect ToScreen(const Camera& camera, float left, float top, float width, float height) {
    // The corner is converted as a point, but the size is only scaled, so a negative width or
    // height stays negative.
    const Vec2 corner = camera.WorldToScreen({left, top, 0});
    const float ppu = camera.PixelsPerUnit();
    return {corner.x, corner.y, width * ppu, height * ppu};
}

bool OnScreen(const PixelRect& r, const Camera& camera) {
    // Mirrored areas have negative sizes, so the true edges are found first: x = 50 with w = -80
    // spans -30 to 50 and counts as visible.
    const float left = std::min(r.x, r.x + r.w);
    const float top = std::min(r.y, r.y + r.h);
    return left < camera.ScreenWidth() && top < camera.ScreenHeight() && left + std::abs(r.w) > 0 &&
           top + std::abs(r.h) > 0;
}

}  // namespace

// Members are built in the order the header declares them: the brush needs the texture cache, and
// the widget painter needs both the brush and the text painter.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Engine& engine, bool keepSettled)
    : textures(std::make_unique<TextureCache>(renderer)),
      brush(renderer, *textures),
      texts(std::make_unique<TextPainter>(renderer, engine.GetAssets().PathOf("fonts/ui.ttf"),
                                          engine.GetAssets().PathOf("fonts/ui-bold.ttf"))),
      widgets(std::make_unique<WidgetPainter>(brush, *texts)),
      composition(keepSettled ? std::make_unique<Composition>(renderer) : nullptr) {}

// Defined here because the header only forward-declares the types its unique_ptrs delete.
SceneRenderer::~SceneRenderer() = default;

std::uint64_t SceneRenderer::Prepare(Engine& engine) {
    engine.LayOut();
    list.Collect(engine);
    return list.Signature(engine);
}

void SceneRenderer::Render(Engine& engine) {
    Prepare(engine);
    Draw(engine);
}

std::size_t SceneRenderer::Keep(Engine& engine) {
    // Entries that settle later are drawn over the kept picture until a few more have: it is
    // drawn again when it no longer shows what it holds, or to take them in.
    constexpr std::size_t growBy = 8;
    const std::size_t settled = composition->Settle(list);
    const std::size_t kept = composition->KeptCount();
    // With 20 entries kept, 20 to 27 settled ones reuse the picture while it still holds them; 28
    // or 19 cause a redraw.
    if (kept > 0 && kept <= settled && settled < kept + growBy && composition->Holds(list, kept)) {
        return kept;
    }
    if (settled == 0) {
        return 0;
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(brush.Renderer(), &width, &height);
    // Returning 0 makes Draw fall back to a full frame.
    if (!composition->BeginKeeping(width, height)) {
        return 0;
    }
    Clear(engine);
    DrawEntries(engine, 0, settled);
    composition->EndKeeping(list, settled);
    return settled;
}

void SceneRenderer::Draw(Engine& engine) {
    const std::size_t settled = composition ? Keep(engine) : 0;
    if (settled > 0) {
        composition->Copy();
    } else {
        Clear(engine);
    }
    // Starts right after the copied entries; when settled is 0 this is the whole list.
    DrawEntries(engine, settled, list.EntryCount());
    keptEntries = settled;
    // Cleanup waits until every entry is drawn, since EndFrame may destroy text textures.
    textures->DropFreed();
    texts->EndFrame();
}

void SceneRenderer::Clear(Engine& engine) {
    SDL_Renderer* renderer = brush.Renderer();
    const Color back = engine.MainCamera().background;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // Clamping keeps the conversion to a byte in range; the fraction is cut off, so 0.5 becomes
    // 127.
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(std::clamp(back.r, 0.f, 1.f) * 255),
                           static_cast<Uint8>(std::clamp(back.g, 0.f, 1.f) * 255),
                           static_cast<Uint8>(std::clamp(back.b, 0.f, 1.f) * 255), 255);
    SDL_RenderClear(renderer);
}

void SceneRenderer::DrawEntries(Engine& engine, std::size_t begin, std::size_t end) {
    const auto& world = list.World();
    const Canvas& canvas = engine.GetCanvas();
    for (std::size_t i = begin; i < end; ++i) {
        // One index runs over both lists: with 5 world items, entry 7 is widget 2.
        if (i >= world.size()) {
            widgets->Paint(*list.Widgets()[i - world.size()], canvas);
        } else if (world[i].sprite) {
            DrawSprite(world[i], engine);
        } else {
            DrawParticles(*world[i].particles, engine);
        }
    }
}

void SceneRenderer::DrawSprite(const DrawList::WorldItem& item, Engine& engine) {
    TexturePtr texture;
    PixelRect area;
    if (SpriteArea(item, engine, &texture, &area)) {
        brush.Picture(texture, area, item.sprite->color);
    }
}

// Writes its two results only when it returns true. The item's renderer must have a sprite set.
bool SceneRenderer::SpriteArea(const DrawList::WorldItem& item, Engine& engine, TexturePtr* shown,
                               PixelRect* onScreen) const {
    const Sprite& sprite = *item.sprite->sprite;
    TexturePtr texture = sprite.texture;
    Vec2 size = sprite.WorldSize();
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
        // A missing picture shows as the placeholder at the placeholder's own size.
        texture = Assets::Placeholder();
        const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100;
        size = {texture->Width() / ppu, texture->Height() / ppu};
    }
    const Vec3 position = item.position;
    const Vec3 scale = item.scale;
    // Signed sizes keep a mirrored object mirrored; the pivot sits on the position.
    const float width = size.x * scale.x;
    const float height = size.y * scale.y;
    // With a centred pivot at x = 0 and a width of -2, left is 1 and the picture runs back to -1.
    const float left = position.x - sprite.pivot.x * width;
    const float top = position.y + (1 - sprite.pivot.y) * height;
    const Camera& camera = engine.MainCamera();
    const PixelRect area = ToScreen(camera, left, top, width, height);
    if (!OnScreen(area, camera)) {
        return false;
    }
    *shown = std::move(texture);
    *onScreen = area;
    return true;
}

void SceneRenderer::DrawParticles(const ParticleEmitter& emitter, Engine& engine) {
    const ParticleEffect& effect = emitter.effect;
    TexturePtr texture;
    if (effect.sprite) {
        texture = effect.sprite->texture ? effect.sprite->texture : Assets::Placeholder();
    }
    const Camera& camera = engine.MainCamera();
    // A lifetime of zero or less counts as 1, which keeps the division below valid.
    const float lifetime = effect.lifetime > 0 ? effect.lifetime : 1;
    for (const ParticleEmitter::Particle& p : emitter.Particles()) {
        const float t = std::clamp(p.age / lifetime, 0.f, 1.f);
        // Going from 0.4 to 0 over a lifetime of 2, a particle aged 0.5 has t = 0.25 and size 0.3.
        const float size = effect.startSize + (effect.endSize - effect.startSize) * t;
        if (size <= 0) {
            continue;
        }
        const Color color = Mix(effect.startColor, effect.endColor, t);
        const PixelRect area =
            ToScreen(camera, p.position.x - size / 2, p.position.y + size / 2, size, size);
        if (texture) {
            brush.Picture(texture, area, color);
        } else {
            brush.Rectangle(area, color);
        }
    }
}
