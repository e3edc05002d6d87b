#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/render/Brush.h"
#include "platform/engine/render/ChangedAreas.h"
#include "platform/engine/render/DrawList.h"

class Engine;
class Composition;
class ParticleEmitter;
class TextPainter;
class TextureCache;
class WidgetPainter;

// Draws the engine's current state into a renderer: the camera's background, the world's
// sprites and particles by sorting order, then the interface widgets in hierarchy order.
class SceneRenderer {
public:
    // Draws into `renderer` (a window's or an offscreen picture's), which outlives this. With
    // keepSettled (a window, drawn frame after frame), what has settled is kept as one
    // picture and copied, and only what moves is drawn again.
    SceneRenderer(SDL_Renderer* renderer, Engine& engine, bool keepSettled = false);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Run the engine's layout steps and gather what it shows now; the result is a signature
    // of that picture.
    std::uint64_t Prepare(Engine& engine);
    // Draw what the last Prepare gathered (nothing of the engine may change in between).
    void Draw(Engine& engine);
    // Draw what the last Prepare gathered into a picture that still shows the frame drawn
    // last, only where it changed (with keepSettled). True if so, with the areas redrawn in
    // `areas`; false if the frame was drawn whole (the first, after `whole`, or when most
    // of it changed).
    bool DrawChanges(Engine& engine, bool whole, std::vector<PixelBox>* areas);
    // Prepare and draw.
    void Render(Engine& engine);
    // How many leading entries the last frame copied from the kept picture (tests).
    std::size_t KeptEntries() const { return keptEntries; }

private:
    // Fill the screen with the camera's background.
    void Clear(Engine& engine);
    // Set the renderer to paint the camera's background, unblended.
    void UseBackground(Engine& engine);
    // Fill an area with the camera's background.
    void ClearArea(Engine& engine, const PixelBox& area);
    // The pixels entry i would touch, and whether it may be drawn clipped.
    ChangedAreas::Footprint Measure(Engine& engine, std::size_t i);
    // Measure as ChangedAreas asks.
    ChangedAreas::Measure Measurer(Engine& engine);
    // The entries the kept picture shows for this frame (at least those it showed, growing
    // toward `settled`), brought up to date if it no longer holds them; `whole` for a frame
    // that is drawn whole anyway.
    std::size_t Keep(Engine& engine, std::size_t settled, bool whole);
    // How far the kept picture's `kept` entries grow toward `settled` in one frame.
    std::size_t Grown(Engine& engine, std::size_t kept, std::size_t settled);
    // Draw again what `found` says over its restored areas, one area after another.
    void DrawRedrawn(Engine& engine, const ChangedAreas& found);
    // Draw again what `found` says inside one of its restored areas.
    void DrawArea(Engine& engine, const ChangedAreas& found, const PixelBox& area);
    // Draw the list's entries [begin, end): world items, then widgets.
    void DrawEntries(Engine& engine, std::size_t begin, std::size_t end);
    // Draw the frame whole: the kept picture of the first `settled` entries (or a clear), then the
    // rest.
    void DrawWhole(Engine& engine, std::size_t settled);
    // Close a drawn frame: remember what is kept, let go of freed textures and unused texts.
    void EndFrame(std::size_t settled);
    void DrawSprite(const DrawList::WorldItem& item, Engine& engine);
    // Where a sprite lands on the screen and what it shows; false when off screen.
    bool SpriteArea(const DrawList::WorldItem& item, Engine& engine, TexturePtr* texture,
                    PixelRect* area) const;
    // Start scaling the large pictures of the sprites ahead (a frame drawn whole).
    void ScaleAhead(Engine& engine);
    void DrawParticles(const ParticleEmitter& emitter, Engine& engine);

    std::unique_ptr<TextureCache> textures;
    Brush brush;
    DrawList list;
    std::unique_ptr<TextPainter> texts;
    std::unique_ptr<WidgetPainter> widgets;
    std::unique_ptr<Composition> composition;
    // Where the window's picture and the kept picture changed since each was last drawn.
    ChangedAreas changes;
    ChangedAreas keptChanges;
    // The kept picture was due to be brought up to date last frame, which drew without it.
    bool deferred = false;
    // Areas of the kept picture still to be brought up to date (it is not used until then).
    std::vector<PixelBox> stale;
    // Frames that consulted the kept picture, and the last that brought it up to date.
    std::uint64_t keepCalls = 0;
    std::uint64_t lastUpdate = 0;
    std::size_t keptEntries = 0;
};
