#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/render/Brush.h"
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
    // picture and copied, and only what lies over it is drawn again.
    SceneRenderer(SDL_Renderer* renderer, Engine& engine, bool keepSettled = false);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Run the engine's layout steps and gather what it shows now; the result is a signature
    // of that picture.
    std::uint64_t Prepare(Engine& engine);
    // Draw what the last Prepare gathered (nothing of the engine may change in between).
    void Draw(Engine& engine);
    // Prepare and draw.
    void Render(Engine& engine);
    // How many leading entries the last frame copied from the kept picture (tests).
    std::size_t KeptEntries() const { return keptEntries; }

private:
    // Fill the screen with the camera's background.
    void Clear(Engine& engine);
    // How many leading entries this frame takes from the kept picture, brought up to date
    // first if it no longer shows them; 0 when the frame is drawn whole.
    std::size_t Keep(Engine& engine);
    // Draw the list's entries [begin, end): world items, then widgets.
    void DrawEntries(Engine& engine, std::size_t begin, std::size_t end);
    void DrawSprite(const DrawList::WorldItem& item, Engine& engine);
    // Where a sprite lands on the screen and what it shows; false when off screen.
    bool SpriteArea(const DrawList::WorldItem& item, Engine& engine, TexturePtr* texture,
                    PixelRect* area) const;
    void DrawParticles(const ParticleEmitter& emitter, Engine& engine);

    std::unique_ptr<TextureCache> textures;
    Brush brush;
    DrawList list;
    std::unique_ptr<TextPainter> texts;
    std::unique_ptr<WidgetPainter> widgets;
    std::unique_ptr<Composition> composition;
    std::size_t keptEntries = 0;
};
