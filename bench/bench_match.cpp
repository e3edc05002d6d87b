// Whole matches of four computer seats. Headless: 20 seeds at the game's own 60 Hz timing in
// this process, game seconds against wall seconds (bench_processes times whole processes).
// Window (when a display is there, e.g. under `xvfb-run -a`): CPU of the process per frame
// while a captured pawn walks back to its base with the music and the voice lines playing
// (target: at most 0.2 ms on average, worst frame under 1 ms). `bench_match shot FILE` saves
// a picture of that moment, to compare drawings pixel for pixel.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "match/GameManger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/drivers/WindowDriver.h"
#include "platform/engine/render/SceneRenderer.h"
#include "scenes/SceneRegistry.h"

namespace {

const char* const seats = "ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant";

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

std::string TempFolder() {
    std::string pattern = "/tmp/ludo-bench-XXXXXX";
    return mkdtemp(pattern.data());
}

EngineOptions Options(bool headless, std::uint64_t seed, const std::string& folder) {
    EngineOptions options;
    options.headless = headless;
    options.seed = seed;
    options.dataDir = folder;
    options.network = NetworkMode::Offline;
    return options;
}

void Headless(int seedCount) {
    const std::string folder = TempFolder();
    double gameTotal = 0;
    double wallTotal = 0;
    double cpuTotal = 0;
    double setupTotal = 0;
    std::printf("headless matches, four computer seats, 60 Hz steps:\n");
    for (int seed = 1; seed <= seedCount; ++seed) {
        const double setupStart = Seconds(CLOCK_MONOTONIC);
        Engine engine(Options(true, static_cast<std::uint64_t>(seed), folder));
        std::string error;
        if (!RegisterScenes(engine, {seats, ""}, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        engine.LoadScene("BoardScene");
        const double setup = Seconds(CLOCK_MONOTONIC) - setupStart;
        const double wallStart = Seconds(CLOCK_MONOTONIC);
        const double cpuStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
        long frames = 0;
        while (!(GameManger::instance && GameManger::instance->gameOver) && frames < 60L * 7200) {
            engine.Step(1.0f / 60);
            ++frames;
        }
        const double wall = Seconds(CLOCK_MONOTONIC) - wallStart;
        const double cpu = Seconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
        const double game = GameManger::instance->MatchSeconds();
        std::printf("  seed %2d: %7.1f game s in %6.3f s wall (%5.0fx), %ld frames, setup %.3f s\n",
                    seed, game, wall, game / wall, frames, setup);
        gameTotal += game;
        wallTotal += wall;
        cpuTotal += cpu;
        setupTotal += setup;
    }
    std::printf(
        "headless total over %d seeds: %.1f game s, %.3f s wall, %.3f s CPU of one thread: "
        "%.0fx real time; with the scene setup (data files, sound headers, "
        "%.3f s per match) %.0fx\n",
        seedCount, gameTotal, wallTotal, cpuTotal, gameTotal / wallTotal, setupTotal / seedCount,
        gameTotal / (wallTotal + setupTotal));
}

// With LUDO_PERF_CONTROL naming the control FIFO of `perf record --control fifo:PATH -D -1`,
// perf records only while frames are measured, not the jumps and set-up between them.
class PerfControl {
public:
    PerfControl() {
        if (const char* path = std::getenv("LUDO_PERF_CONTROL")) {
            fifo = std::fopen(path, "w");
        }
    }
    ~PerfControl() {
        if (fifo) {
            std::fclose(fifo);
        }
    }
    void Resume() { Send("enable\n"); }
    void Pause() { Send("disable\n"); }

private:
    void Send(const char* command) {
        if (fifo) {
            std::fputs(command, fifo);
            std::fflush(fifo);
        }
    }
    std::FILE* fifo = nullptr;
};

void Window(int captures, bool piled) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string folder = TempFolder();
    Engine engine(Options(false, 4, folder));
    std::string error;
    if (!RegisterScenes(engine, {seats, ""}, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    auto driver = WindowDriver::Create(engine, &error);
    if (!driver) {
        std::fprintf(stderr, "window: %s\n", error.c_str());
        return;
    }
    engine.LoadScene("BoardScene");
    // The clips are decoded ahead once, at the start: not a cost of the frames measured.
    engine.Audio().FinishDecodingAhead();
    PerfControl perf;
    int mostSounding = 0;
    long long soundingTotal = 0;
    std::vector<double> perFrame;
    std::vector<double> drawnFrames;
    double mainThread = 0;
    double lastThread = 0;
    long long drawnBefore = 0;
    int seen = 0;
    bool inCapture = false;
    bool measuring = false;
    double last = 0;
    driver->Run(engine, [&](Engine& e) {
        GameManger* manager = GameManger::instance.Get();
        if (!manager || manager->gameOver) {
            return false;
        }
        const double now = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        const double nowThread = Seconds(CLOCK_THREAD_CPUTIME_ID);
        if (measuring) {
            perFrame.push_back(now - last);
            mainThread += nowThread - lastThread;
            if (driver->FramesDrawn() > drawnBefore) {
                drawnFrames.push_back(now - last);
            }
        }
        drawnBefore = driver->FramesDrawn();
        const bool capture = manager->returnsInProgress > 0;
        if (capture && !inCapture) {
            ++seen;
        }
        inCapture = capture;
        if (!capture) {
            measuring = false;
            if (seen >= captures) {
                return false;
            }
            // Run on, undrawn, to the next capture: up to 600 s of game time in a fraction
            // of a second. Play never runs game time ahead of the mixer, so the sound is left
            // as play would have left it: sounds asked for in the jump are timed by game time
            // instead of starting, and at its end each starts from where it would be by then
            // (a loop on its place in the loop), while one that has ended by game time or was
            // stopped is dropped. What sounded before the jump (the music) plays on. With
            // `piled` every sound of the jump starts at once and still plays in the frames
            // measured (up to 214 channels, against 1 to 4 in play), as before.
            if (!piled) {
                e.Audio().HoldOutput([&e] { return e.GetTime().unscaledTime; });
            }
            perf.Pause();
            for (int i = 0; i < 60 * 600; ++i) {
                e.Step(1.0f / 60);
                // Laid out as the window lays out every frame, drawn or not.
                e.LayOut();
                if (manager->gameOver || manager->returnsInProgress > 0) {
                    break;
                }
            }
            e.Audio().ReleaseOutput();
            // The frame after a jump is not measured: the driver's first step covers the jump.
            last = Seconds(CLOCK_PROCESS_CPUTIME_ID);
            lastThread = Seconds(CLOCK_THREAD_CPUTIME_ID);
            return true;
        }
        // The window's start is not the busy moment: its first frame, and the icon sent to
        // the display as the second is drawn, come before the first capture measured.
        if (driver->FramesDrawn() < 2) {
            return true;
        }
        // Counted outside the time measured.
        const int sounding = e.Audio().SoundingCount();
        mostSounding = std::max(mostSounding, sounding);
        soundingTotal += sounding;
        if (!measuring) {
            perf.Resume();
        }
        measuring = true;
        last = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        lastThread = Seconds(CLOCK_THREAD_CPUTIME_ID);
        return true;
    });
    if (perFrame.empty()) {
        std::printf("window: no capture was seen\n");
        return;
    }
    std::sort(perFrame.begin(), perFrame.end());
    std::sort(drawnFrames.begin(), drawnFrames.end());
    const double mean = std::accumulate(perFrame.begin(), perFrame.end(), 0.0) / perFrame.size();
    const double p95 = perFrame[perFrame.size() * 95 / 100];
    std::printf(
        "window, captured pawns walking back with music and voices: %.3f ms CPU per frame "
        "(95th percentile %.3f ms, worst %.3f ms) over %zu frames of %d captures; %lld frames "
        "drawn (target: mean <= 0.2 ms, worst < 1 ms)\n",
        mean * 1000, p95 * 1000, perFrame.back() * 1000, perFrame.size(), seen,
        driver->FramesDrawn());
    std::printf("window, the main thread alone: %.3f ms CPU per frame\n",
                mainThread * 1000 / perFrame.size());
    std::printf("window, sounds playing: %.1f on average, at most %d (%s)\n",
                static_cast<double>(soundingTotal) / perFrame.size(), mostSounding,
                piled ? "every sound of the jumps started at once" : "left as play leaves them");
    if (!drawnFrames.empty()) {
        const double drawnMean =
            std::accumulate(drawnFrames.begin(), drawnFrames.end(), 0.0) / drawnFrames.size();
        std::printf(
            "window, the same frames that were drawn: %.3f ms CPU per frame (95th percentile "
            "%.3f ms) over %zu frames\n",
            drawnMean * 1000, drawnFrames[drawnFrames.size() * 95 / 100] * 1000,
            drawnFrames.size());
    }
}

// A picture of the busiest moment, to compare drawings pixel for pixel: the window (sounds
// silent, so that game time alone paces the match) stepped at 60 Hz to the given capture's
// first returning frames.
int Shot(const std::string& path, int capture) {
    setenv("SDL_AUDIODRIVER", "none", 1);
    const std::string folder = TempFolder();
    Engine engine(Options(false, 4, folder));
    std::string error;
    if (!RegisterScenes(engine, {seats, ""}, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto driver = WindowDriver::Create(engine, &error);
    if (!driver) {
        std::fprintf(stderr, "window: %s\n", error.c_str());
        return 1;
    }
    engine.LoadScene("BoardScene");
    int seen = 0;
    bool inCapture = false;
    for (long frame = 0; frame < 60L * 7200; ++frame) {
        engine.Step(1.0f / 60);
        // The window lays out every frame, drawn or not.
        engine.LayOut();
        GameManger* manager = GameManger::instance.Get();
        if (!manager || manager->gameOver) {
            break;
        }
        const bool now = manager->returnsInProgress > 0;
        seen += now && !inCapture;
        inCapture = now;
        if (seen == capture && now) {
            // Every one of these frames is drawn, as the window draws them, so that the last
            // one shows what the window keeps from frame to frame as well as what it redraws.
            for (int i = 0; i < 20; ++i) {
                engine.Step(1.0f / 60);
                if (i < 19) {
                    engine.TakeScreenshot(folder + "/frame.png");
                }
            }
            return engine.TakeScreenshot(path) ? 0 : 1;
        }
    }
    std::fprintf(stderr, "capture %d was not seen\n", capture);
    return 1;
}

// The window's way of keeping what settled as one picture, checked against frames drawn
// whole: every frame from the start to the given capture's end is drawn both ways into
// pictures in memory,
// and the pixels that differ are counted (0 expected; the exit status says so).
int KeptAgainstWhole(int captures) {
    setenv("SDL_AUDIODRIVER", "none", 1);
    const std::string folder = TempFolder();
    Engine engine(Options(false, 4, folder));
    std::string error;
    if (!RegisterScenes(engine, {seats, ""}, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine.SetScreenSize(540, 960);
    SDL_Surface* pictures[2];
    SDL_Renderer* renderers[2];
    std::unique_ptr<SceneRenderer> scenes[2];
    for (int i = 0; i < 2; ++i) {
        pictures[i] = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderers[i] = SDL_CreateSoftwareRenderer(pictures[i]);
        scenes[i] = std::make_unique<SceneRenderer>(renderers[i], engine, i == 0);
    }
    engine.LoadScene("BoardScene");
    int seen = 0;
    bool inCapture = false;
    long drawn = 0;
    long fromKept = 0;
    long differing = 0;
    long framesDiffering = 0;
    std::uint64_t last = 0;
    for (long frame = 0; frame < 60L * 7200; ++frame) {
        engine.Step(1.0f / 60);
        GameManger* manager = GameManger::instance.Get();
        if (!manager || manager->gameOver) {
            break;
        }
        const bool now = manager->returnsInProgress > 0;
        seen += now && !inCapture;
        if (seen > captures || (seen == captures && inCapture && !now)) {
            break;
        }
        inCapture = now;
        const std::uint64_t signature = scenes[0]->Prepare(engine);
        if (frame > 0 && signature == last) {
            continue;
        }
        last = signature;
        ++drawn;
        scenes[0]->Draw(engine);
        fromKept += scenes[0]->KeptEntries() > 0 ? 1 : 0;
        scenes[1]->Render(engine);
        long frameDiffering = 0;
        for (int i = 0; i < 2; ++i) {
            SDL_RenderFlush(renderers[i]);
        }
        for (int y = 0; y < 960; ++y) {
            const auto* a = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(pictures[0]->pixels) + y * pictures[0]->pitch);
            const auto* b = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(pictures[1]->pixels) + y * pictures[1]->pitch);
            for (int x = 0; x < 540; ++x) {
                frameDiffering += (a[x] & 0xffffff) != (b[x] & 0xffffff);
            }
        }
        differing += frameDiffering;
        framesDiffering += frameDiffering > 0;
    }
    std::printf(
        "kept picture against whole frames: %ld frames drawn (%ld over the kept picture), "
        "%ld frames differ, %ld pixels differ in all, over %d captures\n",
        drawn, fromKept, framesDiffering, differing, seen);
    for (int i = 0; i < 2; ++i) {
        scenes[i].reset();
        SDL_DestroyRenderer(renderers[i]);
        SDL_FreeSurface(pictures[i]);
    }
    return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "all";
    Log::SetConsole(false);
    if (what == "shot" && argc > 2) {
        return Shot(argv[2], argc > 3 ? std::atoi(argv[3]) : 2);
    }
    if (what == "kept") {
        return KeptAgainstWhole(argc > 2 ? std::atoi(argv[2]) : 6);
    }
    if (what == "all" || what == "headless") {
        Headless(20);
    }
    if (what == "window" || (what == "all" && std::getenv("DISPLAY"))) {
        Window(6, argc > 2 && std::strcmp(argv[2], "piled") == 0);
    }
    return 0;
}
