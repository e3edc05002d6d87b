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

// Pixels of the kept picture brought up to date in one frame, at least one area.
constexpr long long updatePixels = 16000;
// Frames after bringing the kept picture up to date within which it is not done again: its
// entries that keep changing are let go of instead.
constexpr std::uint64_t busyFrames = 15;

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The screen area of a world rectangle.
PixelRect ToScreen(const Camera& camera, float left, float top, float width, float height) {
    const Vec2 corner = camera.WorldToScreen({left, top, 0});
    const float ppu = camera.PixelsPerUnit();
    return {corner.x, corner.y, width * ppu, height * ppu};
}

bool OnScreen(const PixelRect& r, const Camera& camera) {
    const float left = std::min(r.x, r.x + r.w);
    const float top = std::min(r.y, r.y + r.h);
    return left < camera.ScreenWidth() && top < camera.ScreenHeight() && left + std::abs(r.w) > 0 &&
           top + std::abs(r.h) > 0;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Engine& engine, bool keepSettled)
    : textures(std::make_unique<TextureCache>(renderer)),
      brush(renderer, *textures),
      texts(std::make_unique<TextPainter>(renderer, engine.GetAssets().PathOf("fonts/ui.ttf"),
                                          engine.GetAssets().PathOf("fonts/ui-bold.ttf"))),
      widgets(std::make_unique<WidgetPainter>(brush, *texts)),
      composition(keepSettled ? std::make_unique<Composition>(renderer) : nullptr) {}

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

std::size_t SceneRenderer::Keep(Engine& engine, std::size_t settled, bool whole) {
    ++keepCalls;
    const std::size_t kept = composition->KeptCount();
    // The kept picture does not let go of entries that change (it is brought up to date
    // where they do), and takes in settled ones a few at a time. A frame drawn whole anyway
    // starts it with its first entry (the board), so that no later frame pays for making it.
    std::size_t count = std::max(kept, Grown(engine, kept, settled));
    if (count == 0 && whole) {
        count = std::min<std::size_t>(list.EntryCount(), 1);
    }
    count = std::min(count, list.EntryCount());
    if (count == 0 || (stale.empty() && composition->Holds(list, count))) {
        deferred = false;
        return count;
    }
    const bool grows = stale.empty() && kept > 0 && kept < count && composition->Holds(list, kept);
    if (!grows && kept > 0 && lastUpdate > 0 && keepCalls - lastUpdate < busyFrames &&
        settled < count) {
        // Brought up to date a moment ago and due again: it lets go of what keeps changing.
        count = settled;
        if (count == 0) {
            composition->Forget();
            stale.clear();
            deferred = false;
            return 0;
        }
    }
    if (!whole && !grows && kept > 0 && !deferred && stale.empty()) {
        // Bringing it up to date costs about what drawing the changed areas from the bottom
        // does: this frame does the latter, the next one the former, so that neither frame
        // pays for both.
        deferred = true;
        return 0;
    }
    deferred = false;
    if (!grows) {
        lastUpdate = keepCalls;
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(brush.Renderer(), &width, &height);
    bool fresh = false;
    if (!composition->BeginKeeping(width, height, &fresh)) {
        return 0;
    }
    // Settled entries that follow those it shows are drawn on top; otherwise the picture is
    // brought up to date where its entries changed, came or went (as a window frame is), and
    // drawn again whole only when most of it changed.
    const bool partial =
        keptChanges.Find(list, 0, count, width, height, fresh, Measurer(engine), stale);
    stale.clear();
    if (grows && !fresh) {
        DrawEntries(engine, kept, count);
    } else if (partial) {
        // Area by area, a frame's worth at a time; until the last is drawn the frames go
        // without the picture.
        long long drawn = 0;
        for (const PixelBox& area : keptChanges.Areas()) {
            const long long pixels = static_cast<long long>(area.w) * area.h;
            if (!whole && drawn > 0 && drawn + pixels > updatePixels) {
                stale.push_back(area);
                continue;
            }
            drawn += pixels;
            ClearArea(engine, area);
            DrawArea(engine, keptChanges, area);
        }
    } else {
        // Drawn again whole, it shows only what has settled (at least the first entry), so
        // that entries that keep changing do not cost a whole picture frame after frame.
        if (const std::size_t least = std::max<std::size_t>(settled, 1); least < count) {
            count = least;
            keptChanges.Find(list, 0, count, width, height, true, Measurer(engine));
        }
        Clear(engine);
        DrawEntries(engine, 0, count);
    }
    composition->EndKeeping(list, count);
    return stale.empty() ? count : 0;
}

void SceneRenderer::DrawArea(Engine& engine, const ChangedAreas& found, const PixelBox& area) {
    SDL_Renderer* renderer = brush.Renderer();
    const SDL_Rect clip{area.x, area.y, area.w, area.h};
    for (const ChangedAreas::Redraw& entry : found.Redrawn()) {
        // An entry drawn whole lies inside one area: this one, if it overlaps it.
        if (ChangedAreas::Overlap(area, entry.box)) {
            SDL_RenderSetClipRect(renderer, entry.clips ? &clip : nullptr);
            DrawEntries(engine, entry.index, entry.index + 1);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

std::size_t SceneRenderer::Grown(Engine& engine, std::size_t kept, std::size_t settled) {
    // A frame adds settled entries up to about this many pixels, at least one.
    constexpr long long growPixels = 24000;
    std::size_t count = kept;
    long long pixels = 0;
    while (count < settled && (count == kept || pixels < growPixels)) {
        const PixelBox box = Measure(engine, count).box;
        pixels += static_cast<long long>(std::max(box.w, 0)) * std::max(box.h, 0);
        if (count > kept && pixels > growPixels) {
            break;
        }
        ++count;
    }
    return count;
}

ChangedAreas::Measure SceneRenderer::Measurer(Engine& engine) {
    return [this, &engine](std::size_t i) { return Measure(engine, i); };
}

void SceneRenderer::DrawRedrawn(Engine& engine, const ChangedAreas& found) {
    for (const PixelBox& area : found.Areas()) {
        DrawArea(engine, found, area);
    }
}

void SceneRenderer::Draw(Engine& engine) {
    DrawWhole(engine, composition ? Keep(engine, composition->Settle(list), true) : 0);
}

void SceneRenderer::DrawWhole(Engine& engine, std::size_t settled) {
    if (settled > 0) {
        composition->Copy();
    } else {
        Clear(engine);
    }
    DrawEntries(engine, settled, list.EntryCount());
    EndFrame(settled);
}

void SceneRenderer::EndFrame(std::size_t settled) {
    keptEntries = settled;
    textures->DropFreed();
    texts->EndFrame();
}

bool SceneRenderer::DrawChanges(Engine& engine, bool whole, std::vector<PixelBox>* areas) {
    areas->clear();
    if (!composition) {
        Draw(engine);
        return false;
    }
    if (whole) {
        // The large pictures scale on threads of their own while the rest is measured.
        ScaleAhead(engine);
    }
    const std::size_t settled = Keep(engine, composition->Settle(list, 1), whole);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(brush.Renderer(), &width, &height);
    const bool partial =
        changes.Find(list, settled, list.EntryCount(), width, height, whole, Measurer(engine));
    if (partial) {
        for (const PixelBox& area : changes.Areas()) {
            if (settled > 0) {
                composition->CopyArea(area.x, area.y, area.w, area.h);
            } else {
                ClearArea(engine, area);
            }
        }
        DrawRedrawn(engine, changes);
        *areas = changes.Areas();
        EndFrame(settled);
    } else {
        DrawWhole(engine, settled);
    }
    return partial;
}

ChangedAreas::Footprint SceneRenderer::Measure(Engine& engine, std::size_t i) {
    int box[4] = {0, 0, 0, 0};
    bool clips = true;
    brush.MeasureInto(box, &clips);
    DrawEntries(engine, i, i + 1);
    brush.MeasureInto(nullptr);
    return {{box[0], box[1], box[2] - box[0], box[3] - box[1]}, clips};
}

void SceneRenderer::Clear(Engine& engine) {
    UseBackground(engine);
    SDL_RenderClear(brush.Renderer());
}

void SceneRenderer::ClearArea(Engine& engine, const PixelBox& area) {
    UseBackground(engine);
    const SDL_Rect rect{area.x, area.y, area.w, area.h};
    SDL_RenderFillRect(brush.Renderer(), &rect);
}

void SceneRenderer::UseBackground(Engine& engine) {
    SDL_Renderer* renderer = brush.Renderer();
    const Color back = engine.MainCamera().background;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(std::clamp(back.r, 0.f, 1.f) * 255),
                           static_cast<Uint8>(std::clamp(back.g, 0.f, 1.f) * 255),
                           static_cast<Uint8>(std::clamp(back.b, 0.f, 1.f) * 255), 255);
}

void SceneRenderer::DrawEntries(Engine& engine, std::size_t begin, std::size_t end) {
    const auto& world = list.World();
    const Canvas& canvas = engine.GetCanvas();
    for (std::size_t i = begin; i < end; ++i) {
        if (i >= world.size()) {
            widgets->Paint(*list.Widgets()[i - world.size()], canvas);
        } else if (world[i].sprite) {
            DrawSprite(world[i], engine);
        } else {
            DrawParticles(*world[i].particles, engine);
        }
    }
}

void SceneRenderer::ScaleAhead(Engine& engine) {
    for (const auto& entry : list.World()) {
        TexturePtr texture;
        PixelRect area;
        if (entry.sprite && SpriteArea(entry, engine, &texture, &area)) {
            brush.ScaleAhead(texture, area, entry.sprite->color);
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
    const float lifetime = effect.lifetime > 0 ? effect.lifetime : 1;
    for (const ParticleEmitter::Particle& p : emitter.Particles()) {
        const float t = std::clamp(p.age / lifetime, 0.f, 1.f);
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
