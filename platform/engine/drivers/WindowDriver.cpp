#include "platform/engine/drivers/WindowDriver.h"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iostream>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/SceneRenderer.h"

struct WindowDriver::State {
    Engine* engine = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SceneRenderer> scene;
    bool videoStarted = false;
    // The finger that presses, while one does; other fingers are ignored.
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    bool redraw = true;
    bool closed = false;
    // SDL's own software renderer draws into the window's picture, which keeps the last
    // frame: a frame is then drawn and pushed to the screen only where it changed.
    bool drawsChanges = false;
    std::vector<PixelBox> changed;
    std::vector<SDL_Rect> pushed;
    long long framesDrawn = 0;
    // Each frame exactly one step of game time, as fast as frames can be drawn (tests).
    bool fixedStep = false;
    // What the loop calls after each frame, and (in the browser) once it ends.
    std::function<bool(Engine&)> afterFrame;
    std::function<int(int)> finish;
    // The clock of real time and the pacing of frames.
    Uint64 frequency = 1;
    Uint64 last = 0;
    Uint64 nextFrame = 0;
    std::uint64_t lastSignature = 0;

    ~State() {
        scene.reset();
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        if (videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // Tell the engine the drawable size in pixels.
    void UpdateScreenSize() {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        engine->SetScreenSize(width, height);
        redraw = true;
    }

    // Window coordinates to drawable pixels (they differ on high-density screens).
    Vec2 ToPixels(float x, float y) const {
        int windowW = 1;
        int windowH = 1;
        int drawW = 1;
        int drawH = 1;
        SDL_GetWindowSize(window, &windowW, &windowH);
        SDL_GetRendererOutputSize(renderer, &drawW, &drawH);
        return {x * drawW / std::max(windowW, 1), y * drawH / std::max(windowH, 1)};
    }
    Vec2 FingerPixels(float nx, float ny) const {
        int drawW = 1;
        int drawH = 1;
        SDL_GetRendererOutputSize(renderer, &drawW, &drawH);
        return {nx * drawW, ny * drawH};
    }

    static bool GameKey(SDL_Scancode code, Key* key) {
        if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) {
            *key = Key::Back;
            return true;
        }
        if (code < SDL_SCANCODE_1 || code > SDL_SCANCODE_6) {
            return false;
        }
        *key = static_cast<Key>(code - SDL_SCANCODE_1);
        return true;
    }

    void Handle(const SDL_Event& e) {
        Input& input = engine->GetInput();
        switch (e.type) {
            case SDL_QUIT:
                closed = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    UpdateScreenSize();
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    redraw = true;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Keys released while another window has focus would otherwise stay held.
                    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
                        input.SetKeyHeld(static_cast<Key>(k), false);
                    }
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events; their mouse copies are skipped.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    const Vec2 p =
                        ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    e.type == SDL_MOUSEBUTTONDOWN ? input.PointerDown(p) : input.PointerUp(p);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK)) {
                    input.PointerMove(
                        ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                }
                break;
            case SDL_FINGERDOWN:
                if (!fingerDown) {
                    fingerDown = true;
                    finger = e.tfinger.fingerId;
                    input.PointerDown(FingerPixels(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (fingerDown && e.tfinger.fingerId == finger) {
                    input.PointerMove(FingerPixels(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERUP:
                if (fingerDown && e.tfinger.fingerId == finger) {
                    fingerDown = false;
                    input.PointerUp(FingerPixels(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                Key key;
                if (GameKey(e.key.keysym.scancode, &key)) {
                    input.SetKeyHeld(key, e.type == SDL_KEYDOWN);
                }
                break;
            }
            default:
                break;
        }
    }

    // Draw the frame into the window and show it.
    void Present(Engine& engine) {
        if (!drawsChanges) {
            scene->Draw(engine);
            SDL_RenderPresent(renderer);
            return;
        }
        if (!scene->DrawChanges(engine, redraw, &changed)) {
            SDL_RenderPresent(renderer);
            return;
        }
        SDL_RenderFlush(renderer);
        pushed.clear();
        for (const PixelBox& area : changed) {
            pushed.push_back({area.x, area.y, area.w, area.h});
        }
        if (!pushed.empty()) {
            SDL_UpdateWindowSurfaceRects(window, pushed.data(), static_cast<int>(pushed.size()));
        }
    }

    void StartClock() {
        frequency = SDL_GetPerformanceFrequency();
        last = SDL_GetPerformanceCounter();
        nextFrame = last;
    }

    // Handle the events, step the engine and draw; false once the loop is to end.
    bool RunFrame(Engine& running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            Handle(event);
        }
        if (closed) {
            return false;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / frequency;
        last = now;
        if (!fixedStep) {
            return Step(running, static_cast<float>(
                                     std::min(elapsed, static_cast<double>(maxFrameSeconds)))) &&
                   Draw(running);
        }
        // Fixed steps run undrawn for about a hundredth of a second of work, then one is
        // drawn: drawing each would make a scripted match take minutes in a browser.
        const Uint64 until = now + frequency / 100;
        do {
            if (!Step(running, fixedStepSeconds)) {
                return false;
            }
        } while (SDL_GetPerformanceCounter() < until);
        return Draw(running);
    }

    // One step of the engine and the call after it; false once the loop is to end.
    bool Step(Engine& running, float seconds) {
        running.Step(seconds);
        return !(afterFrame && !afterFrame(running)) && !running.QuitRequested();
    }

    // Draw the frame unless it would look like the last one.
    bool Draw(Engine& running) {
        const std::uint64_t signature = scene->Prepare(running);
        if (redraw || signature != lastSignature) {
            Present(running);
            lastSignature = signature;
            redraw = false;
            ++framesDrawn;
        }
        return true;
    }

    // Sleep until the next frame is due, handling events that arrive meanwhile; with fixed
    // steps the next frame is due at once.
    void WaitForNextFrame() {
        if (fixedStep) {
            return;
        }
        const Uint64 period = frequency / framesPerSecond;
        nextFrame += period;
        Uint64 current = SDL_GetPerformanceCounter();
        if (current > nextFrame + period) {
            nextFrame = current;
        }
        SDL_Event event;
        while (!closed && current < nextFrame) {
            const int ms = static_cast<int>(
                std::ceil(static_cast<double>(nextFrame - current) * 1000 / frequency));
            if (SDL_WaitEventTimeout(&event, ms)) {
                Handle(event);
            }
            current = SDL_GetPerformanceCounter();
        }
    }

    // The engine's exit status once the loop has ended (a closed window quits it).
    int Finish(Engine& running) {
        if (closed) {
            running.Quit();
        }
        return running.ExitStatus();
    }

#ifdef __EMSCRIPTEN__
    // One frame called by the browser; when the loop ends, the program ends with the status
    // that finish gives.
    static void BrowserFrame(void* self) {
        State& s = *static_cast<State*>(self);
        try {
            if (s.RunFrame(*s.engine)) {
                return;
            }
        } catch (const std::exception& e) {
            // main's own guard has returned long ago: the same message and status as there.
            emscripten_cancel_main_loop();
            std::cerr << "ludo: stopped by an unexpected error: " << e.what() << std::endl;
            emscripten_force_exit(1);
        }
        emscripten_cancel_main_loop();
        const int engineStatus = s.Finish(*s.engine);
        int status = 0;
        {
            // finish may destroy this driver and its state: nothing of them is used after it.
            std::function<int(int)> last = std::move(s.finish);
            status = last ? last(engineStatus) : engineStatus;
        }
        emscripten_force_exit(status);
    }
#endif

    // Draw the frame into the window and write it to a PNG file.
    bool Screenshot(const std::string& path) {
        scene->Render(*engine);
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        SDL_Surface* shot =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        bool saved = false;
        if (!shot) {
            Log::Error("Cannot take the screenshot " + path + ": " + SDL_GetError());
        } else if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                        shot->pitch) != 0) {
            Log::Error("Cannot read the window for the screenshot " + path + ": " + SDL_GetError());
        } else {
            auto* bytes = static_cast<Uint8*>(shot->pixels);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    bytes[y * shot->pitch + x * 4 + 3] = 255;
                }
            }
            saved = IMG_SavePNG(shot, path.c_str()) == 0;
            if (!saved) {
                Log::Error("Cannot save the screenshot " + path + ": " + IMG_GetError());
            }
        }
        if (shot) {
            SDL_FreeSurface(shot);
        }
        // The back buffer now holds an unpresented frame; draw the next one in full.
        redraw = true;
        return saved;
    }
};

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

std::unique_ptr<WindowDriver> WindowDriver::Create(Engine& engine, std::string* error) {
    auto fail = [error](const std::string& message) {
        if (error) {
            *error = message;
        }
        return nullptr;
    };
    auto state = std::make_unique<State>();
    state->engine = &engine;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(std::string("Cannot open a window: ") + SDL_GetError() +
                    ". Without a display, run with --headless.");
    }
    state->videoStarted = true;
    // Without a display SDL falls back to an invisible offscreen one, unless asked for it.
    const char* video = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (video && !(asked && *asked) &&
        (SDL_strcmp(video, "offscreen") == 0 || SDL_strcmp(video, "dummy") == 0)) {
        return fail(
            "Cannot open a window: no display found. Without a display, run with "
            "--headless.");
    }
    const EngineOptions& options = engine.Options();
    int width = options.screenWidth;
    int height = options.screenHeight;
    // On a screen too small for it the window shrinks, keeping its shape.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (width > usable.w || height > usable.h)) {
        const double fit =
            std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    state->window =
        SDL_CreateWindow("Ludo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!state->window) {
        return fail(std::string("Cannot open a window: ") + SDL_GetError() +
                    ". Without a display, run with --headless.");
    }
    SDL_SetWindowMinimumSize(state->window, std::min(minWidth, width), std::min(minHeight, height));
    if (!HasGraphicsDevice() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        // Loading the graphics library alone would cost most of a start-up.
        Log::Info("No graphics device; drawing with SDL's software renderer");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        state->renderer = SDL_CreateRenderer(state->window, -1,
                                             SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!state->renderer) {
            Log::Info(std::string("No accelerated drawing (") + SDL_GetError() +
                      "); drawing in software");
        } else if (const std::string rasteriser = SoftwareRasteriser(state->renderer);
                   !rasteriser.empty()) {
            // A graphics library that rasterises on the processor costs several times what
            // SDL's own drawing into the window's shared-memory picture does.
            Log::Info("The graphics library draws on the processor (" + rasteriser +
                      "); drawing with SDL's software renderer instead");
            SDL_DestroyRenderer(state->renderer);
            state->renderer = nullptr;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    if (!state->renderer) {
        state->renderer = SDL_CreateRenderer(state->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!state->renderer) {
        return fail(std::string("Cannot draw into the window: ") + SDL_GetError());
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(state->renderer, &info) == 0) {
        Log::Info(std::string("Drawing with SDL's ") + info.name + " renderer");
        state->drawsChanges = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
#ifndef __EMSCRIPTEN__
    // A page has no window icon: the picture is not decoded there.
    if (SDL_Surface* icon =
            IMG_Load(engine.GetAssets().PathOf("pictures/ui/app_icon.png").c_str())) {
        SDL_SetWindowIcon(state->window, icon);
        SDL_FreeSurface(icon);
    }
#endif
    state->scene = std::make_unique<SceneRenderer>(state->renderer, engine, true);
    state->fixedStep = options.fixedStep;
    state->UpdateScreenSize();
    State* raw = state.get();
    engine.SetScreenshotter([raw](const std::string& path) { return raw->Screenshot(path); });
    return std::unique_ptr<WindowDriver>(new WindowDriver(std::move(state)));
}

WindowDriver::WindowDriver(std::unique_ptr<State> s) : state(std::move(s)) {}

WindowDriver::~WindowDriver() {
    if (Engine::HasCurrent() && &Engine::Current() == state->engine) {
        state->engine->SetScreenshotter({});
    }
}

long long WindowDriver::FramesDrawn() const {
    return state->framesDrawn;
}

int WindowDriver::Run(Engine& engine, std::function<bool(Engine&)> afterFrame) {
    State& s = *state;
    s.afterFrame = std::move(afterFrame);
    s.StartClock();
    while (s.RunFrame(engine)) {
        s.WaitForNextFrame();
    }
    return s.Finish(engine);
}

std::optional<int> WindowDriver::Start(Engine& engine, std::function<bool(Engine&)> afterFrame,
                                       std::function<int(int)> finish) {
#ifdef __EMSCRIPTEN__
    // The browser calls one frame at a time; this returns at once, and everything the frames
    // touch lives on the heap.
    State& s = *state;
    s.engine = &engine;
    s.afterFrame = std::move(afterFrame);
    s.finish = std::move(finish);
    s.StartClock();
    // Paced by the display's frames even with fixed steps: between them the browser delivers
    // touches, which frames called back to back would starve.
    emscripten_set_main_loop_arg(&State::BrowserFrame, &s, 0, 0);
    return std::nullopt;
#else
    return finish(Run(engine, std::move(afterFrame)));
#endif
}
