#pragma once

#include <memory>
#include <string>

#include "platform/engine/FrameCapture.h"

class Engine;
class SceneRenderer;
struct SDL_Renderer;
struct SDL_Surface;

// Draws the engine's frame into a picture in memory with SDL's software renderer (no window
// or video system needed) and saves it as PNG. The picture follows the engine's screen size.
class OffscreenRenderer : public FrameCapture {
public:
    OffscreenRenderer();
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Draw the current frame and write it to a PNG file; false with an error line if it fails.
    bool SavePng(Engine& engine, const std::string& path) override;

private:
    bool Fit(Engine& engine, int width, int height);
    void Release();

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SceneRenderer> scene;
};
