#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/render/Brush.h"
#include "platform/engine/render/DrawList.h"

class Engine;
class ParticleEmitter;
class SpriteRenderer;
class TextPainter;
class TextureCache;
class WidgetPainter;

// Draws the engine's current state into a renderer: the camera's background, the world's
// sprites and particles by sorting order, then the interface widgets in hierarchy order.
class SceneRenderer {
public:
    // Draws into `renderer` (a window's or an offscreen picture's), which outlives this.
    SceneRenderer(SDL_Renderer* renderer, Engine& engine);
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

private:
    void DrawSprite(const SpriteRenderer& sprite, Engine& engine);
    void DrawParticles(const ParticleEmitter& emitter, Engine& engine);

    std::unique_ptr<TextureCache> textures;
    Brush brush;
    DrawList list;
    std::unique_ptr<TextPainter> texts;
    std::unique_ptr<WidgetPainter> widgets;
};
