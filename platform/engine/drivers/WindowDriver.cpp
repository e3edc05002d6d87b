#include "platform/engine/drivers/WindowDriver.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PictureDecoder.h"
#include "platform/engine/SdlSubsystems.h"
#include "platform/engine/drivers/FramePacing.h"
#include "platform/engine/drivers/WindowEnvironment.h"
#include "platform/engine/drivers/WindowEvents.h"
#include "platform/engine/drivers/WindowRenderer.h"
#include "platform/engine/media/PictureCodec.h"
#include "platform/engine/render/SceneRenderer.h"

struct WindowDriver::State {
    Engine* engine = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SceneRenderer> scene;
    std::optional<WindowEvents> events;
    bool videoStarted = false;
    bool redraw = true;
    bool closed = false;
    // The wait before this frame read the display's connection.
    bool waited = false;
    long long framesDrawn = 0;
    // Each frame exactly one step of game time, as fast as frames can be drawn (tests).
    bool fixedStep = false;
    // What the loop calls after each frame, and (in the browser) once it ends.
    std::function<bool(Engine&)> afterFrame;
    std::function<int(int)> finish;
    // The clock of real time and the pacing of frames.
    FramePacing pacing{framesPerSecond};
    std::uint64_t lastSignature = 0;
#ifndef __EMSCRIPTEN__
    // The window's icon, decoding on a thread of its own; set once the first frame is shown.
    std::future<PictureDecoder::Result> icon;
#endif

    ~State() {
        scene.reset();
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        if (videoStarted) {
            const std::lock_guard lock(SdlSubsystemLock());
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // The display's density: drawable pixels per window unit where they differ (the browser's
    // device pixel ratio, a high-density desktop), else the display's DPI over 96.
    float PixelsPerPoint(int drawableWidth) const {
        int windowWidth = 0;
        int windowHeight = 0;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        if (windowWidth > 0 && drawableWidth > windowWidth) {
            return static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
        }
        float dpi = 0;
        const int display = SDL_GetWindowDisplayIndex(window);
        if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 96) {
            return dpi / 96;
        }
        return 1;
    }

    // Tell the engine the drawable size in pixels.
    void UpdateScreenSize() {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        engine->SetScreenSize(width, height);
        engine->GetCanvas().SetPixelsPerPoint(PixelsPerPoint(width));
        redraw = true;
    }

    // Hand an event to the input and do what it asks of the window; false once it closed.
    bool Handle(const SDL_Event& event) {
        switch (events->Handle(event, engine->GetInput())) {
            case WindowEvents::Outcome::Close:
                closed = true;
                break;
            case WindowEvents::Outcome::Resized:
                UpdateScreenSize();
                break;
            case WindowEvents::Outcome::Exposed:
                redraw = true;
                break;
            case WindowEvents::Outcome::None:
                break;
        }
        return !closed;
    }

    // Handle the events, step the engine and draw; false once the loop is to end.
    bool RunFrame(Engine& running) {
        // The display's connection is read once a frame: by the wait before it, or here.
        if (!waited) {
            SDL_PumpEvents();
        }
        waited = false;
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            Handle(event);
        }
        if (closed) {
            return false;
        }
        const double elapsed = pacing.Lap();
        if (!fixedStep) {
            return Step(running, static_cast<float>(
                                     std::min(elapsed, static_cast<double>(maxFrameSeconds)))) &&
                   Draw(running);
        }
        // Fixed steps run undrawn for about a hundredth of a second of work, then one is
        // drawn: drawing each would make a scripted match take minutes in a browser.
        do {
            if (!Step(running, fixedStepSeconds)) {
                return false;
            }
        } while (!pacing.Passed(0.01));
        return Draw(running);
    }

    // One step of the engine and the call after it; false once the loop is to end.
    bool Step(Engine& running, float seconds) {
        running.Step(seconds);
        return !(afterFrame && !afterFrame(running)) && !running.QuitRequested();
    }

    // Set the window's icon once it is decoded; nothing once it is set.
    void SetIcon() {
#ifndef __EMSCRIPTEN__
        if (!icon.valid()) {
            return;
        }
        if (const PictureDecoder::Result shown = icon.get(); shown.texture) {
            const Texture& picture = *shown.texture;
            // SDL only reads the pixels, but its surface type wants a mutable pointer.
            if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                    const_cast<std::uint8_t*>(picture.Pixels().data()), picture.Width(),
                    picture.Height(), 32, picture.Width() * 4, SDL_PIXELFORMAT_RGBA32)) {
                SDL_SetWindowIcon(window, surface);
                SDL_FreeSurface(surface);
            }
        }
#endif
    }

    // Draw the frame unless it would look like the last one.
    bool Draw(Engine& running) {
        if (framesDrawn > 0) {
            // Off the way to the first frame: sending the icon to the display costs a frame's
            // share of the start.
            SetIcon();
        }
        if (running.DrawingHeld()) {
            return true;
        }
        const std::uint64_t signature = scene->Prepare(running);
        if (redraw || signature != lastSignature) {
            scene->Draw(running);
            SDL_RenderPresent(renderer);
            lastSignature = signature;
            redraw = false;
            if (++framesDrawn == 1) {
                // The first frame is on screen: the loop goes straight on (its hook notes
                // the moment), and pacing counts from now, not from before the first frame.
                pacing.NextAtOnce();
            }
        }
        return true;
    }

    // Wait this many seconds for the next frame, handing over the events that arrive
    // meanwhile (the next frame acts on them); a closed window ends the wait.
    void WaitForEvents(double seconds) {
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        const Uint64 end = SDL_GetPerformanceCounter() + static_cast<Uint64>(seconds * frequency);
        SDL_Event event;
        for (Uint64 now = SDL_GetPerformanceCounter(); now < end && !closed;
             now = SDL_GetPerformanceCounter()) {
            const auto milliseconds = static_cast<int>((end - now) * 1000 / frequency);
            waited = true;
            if (SDL_WaitEventTimeout(&event, std::max(milliseconds, 1)) == 1) {
                Handle(event);
            }
        }
    }

    // Sleep until the next frame is due; with fixed steps the next frame is due at once.
    void WaitForNextFrame() {
        if (!fixedStep) {
            pacing.WaitForNextFrame();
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
            std::fputs(
                ("ludo: stopped by an unexpected error: " + std::string(e.what()) + "\n").c_str(),
                stderr);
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
            std::string error;
            saved = PictureCodec::SaveScreenshot(shot, path, &error);
            if (!saved) {
                Log::Error("Cannot save the screenshot " + path + ": " + error);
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

// Whether StartVideo started the video and no window has taken it over yet (under the
// subsystem lock).
bool videoStartedAhead = false;

}  // namespace

void WindowDriver::StartVideo() {
    const std::lock_guard lock(SdlSubsystemLock());
    if (!videoStartedAhead) {
        videoStartedAhead = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    // What SDL kept for this thread (its error text) goes with it.
    SDL_TLSCleanup();
}

std::unique_ptr<WindowDriver> WindowDriver::Create(Engine& engine, std::string* error) {
    auto fail = [error](const std::string& message) {
        if (error) {
            *error = message;
        }
        return nullptr;
    };
    auto state = std::make_unique<State>();
    state->engine = &engine;
#ifndef __EMSCRIPTEN__
    // The window's icon decodes on a thread of its own while the window opens (a page has
    // no window icon: the picture is not decoded there).
    state->icon = std::async(std::launch::async,
                             [path = engine.GetAssets().PathOf("pictures/ui/app_icon.png")] {
                                 PictureDecoder::Result decoded = PictureDecoder::DecodeFile(path);
                                 // What SDL kept for this thread (its error text) goes with it.
                                 SDL_TLSCleanup();
                                 return decoded;
                             });
#endif
    {
        const std::lock_guard lock(SdlSubsystemLock());
        // The window owns the video's start from here, whoever started it.
        state->videoStarted = videoStartedAhead || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        videoStartedAhead = false;
    }
    WindowEnvironment::TakeBack();
    if (!state->videoStarted) {
        return fail(std::string("Cannot open a window: ") + SDL_GetError() +
                    ". Without a display, run with --headless.");
    }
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
    WindowRenderer made = WindowRenderer::Create(state->window);
    if (!made.renderer) {
        return fail(made.error);
    }
    state->renderer = made.renderer;
    state->events.emplace(state->window, state->renderer);
    state->scene = std::make_unique<SceneRenderer>(state->renderer, engine, true);
    state->fixedStep = options.fixedStep;
    State* raw = state.get();
    state->pacing =
        FramePacing(framesPerSecond, [raw](double seconds) { raw->WaitForEvents(seconds); });
    state->UpdateScreenSize();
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
    s.pacing.Start();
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
    s.pacing.Start();
    // Paced by the display's frames even with fixed steps: between them the browser delivers
    // touches, which frames called back to back would starve.
    emscripten_set_main_loop_arg(&State::BrowserFrame, &s, 0, 0);
    return std::nullopt;
#else
    return finish(Run(engine, std::move(afterFrame)));
#endif
}
