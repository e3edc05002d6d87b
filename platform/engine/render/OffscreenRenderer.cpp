/*
 * Renders one engine frame in memory and writes it out as an opaque PNG. SavePng has Fit provide a
 * surface, a renderer on it and a scene on that, all kept for later calls until the camera's
 * screen size changes. Each depends on the one before, so Release takes them down in reverse.
 */
#include "platform/engine/render/OffscreenRenderer.h"

#include <SDL.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/media/PictureCodec.h"
#include "platform/engine/render/SceneRenderer.h"

OffscreenRenderer::OffscreenRenderer() = default;

OffscreenRenderer::~OffscreenRenderer() {
    Release();
}

void OffscreenRenderer::Release() {
    scene.reset();
    if (renderer) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (surface) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
}

bool OffscreenRenderer::Fit(Engine& engine, int width, int height) {
    // A failed Fit leaves no surface behind, so the next call tries again instead of returning
    // here.
    if (surface && surface->w == width && surface->h == height) {
        return true;
    }
    Release();
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        Log::Error(std::string("Cannot draw offscreen: ") + SDL_GetError());
        Release();
        return false;
    }
    scene = std::make_unique<SceneRenderer>(renderer, engine);
    return true;
}

bool OffscreenRenderer::SavePng(Engine& engine, const std::string& path) {
    const Camera& camera = engine.MainCamera();
    if (!Fit(engine, camera.ScreenWidth(), camera.ScreenHeight())) {
        return false;
    }
    scene->Render(engine);
    // SDL may still hold batched draw commands; they must reach the surface before its pixels are
    // touched.
    SDL_RenderFlush(renderer);
    // The screen is opaque: whatever the blending left in the alpha channel, the picture is not.
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            // RGBA32 stores alpha as the fourth byte, so pixel x = 2 has it at byte 11.
            row[x * 4 + 3] = 255;
        }
    }
    SDL_UnlockSurface(surface);
    if (std::string error; !PictureCodec::SaveScreenshot(surface, path, &error)) {
        Log::Error("Cannot save the screenshot " + path + ": " + error);
        return false;
    }
    return true;
}
