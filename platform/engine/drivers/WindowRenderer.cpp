#include "platform/engine/drivers/WindowRenderer.h"

#include <filesystem>

#include "platform/engine/Log.h"

namespace {

// Whether the machine has a device that OpenGL could draw with. Without one, Mesa rasterises
// on the processor, which costs several times what SDL's own software drawing does.
bool HasGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) {
            return true;
        }
    }
    return std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

// The name of the graphics library's renderer when it rasterises on the processor (as Mesa's
// llvmpipe does under a virtual display), else "".
std::string SoftwareRasteriser(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string(info.name).rfind("opengl", 0) != 0) {
        return {};
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int glRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(glRenderer) : nullptr;
    if (!name) {
        return {};
    }
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (text.find(software) != std::string::npos) {
            return text;
        }
    }
    return {};
}

}  // namespace

WindowRenderer WindowRenderer::Create(SDL_Window* window) {
    WindowRenderer made;
    if (!HasGraphicsDevice() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        // Loading the graphics library alone would cost most of a start-up.
        Log::Info("No graphics device; drawing with SDL's software renderer");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        made.renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!made.renderer) {
            Log::Info(std::string("No accelerated drawing (") + SDL_GetError() +
                      "); drawing in software");
        } else if (const std::string rasteriser = SoftwareRasteriser(made.renderer);
                   !rasteriser.empty()) {
            // A graphics library that rasterises on the processor costs several times what
            // SDL's own drawing into the window's shared-memory picture does.
            Log::Info("The graphics library draws on the processor (" + rasteriser +
                      "); drawing with SDL's software renderer instead");
            SDL_DestroyRenderer(made.renderer);
            made.renderer = nullptr;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    if (!made.renderer) {
        made.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!made.renderer) {
        made.error = std::string("Cannot draw into the window: ") + SDL_GetError();
        return made;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(made.renderer, &info) == 0) {
        Log::Info(std::string("Drawing with SDL's ") + info.name + " renderer");
    }
    return made;
}
