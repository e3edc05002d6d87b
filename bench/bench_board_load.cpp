// The board scene loading in the background from the main menu, in a window (run this under
// `xvfb-run -a` where there is no display), as a player starts a match. From the start tap it
// measures:
// - the intervals between the frames the menu still shows while the board loads (the menu
//   keeps its 60 Hz pace: no interval beyond 16.7 ms, with a millisecond of pacing jitter);
// - the work of the frame that switches to the board (its end after the scene's updates: the
//   build, the start steps and the match set-up), which must fit a frame too;
// - the time from the tap to the board's first frame, set up (target: within 100 ms), as the
//   end of the frame after it (an upper bound: that frame draws it, then paces and steps).
// The first start is cold (nothing of the board decoded yet); the later ones come back from
// the board to the menu first and start again.
// Usage: bench_board_load [STARTS] [on-the-spot]; "on-the-spot" decodes the board's pictures
// in the build itself instead of ahead on the worker thread, for comparison.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "match/GameManger.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/drivers/WindowDriver.h"
#include "scenes/SceneRegistry.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

constexpr double frameTargetMs = 1000.0 / 60;
constexpr double boardTargetMs = 100;

struct Start {
    // Intervals between the frames after the tap that still show the menu.
    std::vector<double> menuFrames;
    // Work of the switching frame after its updates.
    double switchMs = 0;
    // From the tap to the end of the frame after the board's first.
    double boardMs = 0;
};

// Notes when the scene's updates ran in the current frame; kept across scene loads.
class UpdateProbe : public Behaviour {
public:
    Clock::time_point updated;
    void Update() override { updated = Clock::now(); }
};

}  // namespace

int main(int argc, char** argv) {
    const int starts = argc > 1 ? std::max(1, std::stoi(argv[1])) : 5;
    EngineOptions options;
    options.network = NetworkMode::Offline;
    options.decodeAhead = argc > 2 ? std::string(argv[2]) != "on-the-spot" : true;
    Engine engine(options);
    std::string error;
    if (!RegisterScenes(engine, {}, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto driver = WindowDriver::Create(engine, &error);
    if (!driver) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine.LoadScene(GameManger::mainMenuScene);
    Object* probeObject = engine.ActiveScene().CreateObject("UpdateProbe");
    auto* probe = probeObject->AddComponent<UpdateProbe>();
    engine.KeepAcrossLoads(probeObject);

    enum class Phase { Settle, Loading, Playing };
    Phase phase = Phase::Settle;
    int frames = 0;
    Clock::time_point tap;
    Clock::time_point last;
    std::vector<Start> results;
    driver->Run(engine, [&](Engine& e) {
        const Clock::time_point now = Clock::now();
        const std::string scene = e.ActiveScene().Name();
        ++frames;
        switch (phase) {
            case Phase::Settle:
                // A second of the menu, then the start tap.
                if (scene == GameManger::mainMenuScene && frames >= 60) {
                    Object* start = e.FindByName("StartButton");
                    if (!start || !e.GetInput().TapObject(*start)) {
                        std::fprintf(stderr, "no start control to tap\n");
                        return false;
                    }
                    tap = last = now;
                    results.emplace_back();
                    phase = Phase::Loading;
                }
                return true;
            case Phase::Loading: {
                GameManger* manager = GameManger::instance.Get();
                const bool ready =
                    scene == GameManger::boardScene && manager && manager->current_player;
                if (!ready) {
                    results.back().menuFrames.push_back(Ms(now - last));
                    last = now;
                    return true;
                }
                results.back().switchMs = Ms(now - probe->updated);
                phase = Phase::Playing;
                frames = 0;
                return true;
            }
            case Phase::Playing:
                if (frames == 1) {
                    results.back().boardMs = Ms(now - tap);
                }
                if (frames < 60) {
                    return true;
                }
                if (static_cast<int>(results.size()) == starts) {
                    return false;
                }
                GameManger::instance->LoadMainScene();
                phase = Phase::Settle;
                frames = 0;
                return true;
        }
        return true;
    });

    bool met = true;
    for (std::size_t k = 0; k < results.size(); ++k) {
        const Start& r = results[k];
        const double worst =
            r.menuFrames.empty() ? 0 : *std::max_element(r.menuFrames.begin(), r.menuFrames.end());
        std::printf(
            "start %zu (%s): %zu menu frames while loading, longest %.1f ms apart (target <= "
            "%.1f); switching frame's work %.1f ms; board's first frame within %.1f ms of the "
            "tap (target <= %.0f)\n",
            k + 1, k == 0 ? "cold" : "warm", r.menuFrames.size(), worst, frameTargetMs, r.switchMs,
            r.boardMs, boardTargetMs);
        met = met && r.boardMs <= boardTargetMs && worst <= frameTargetMs + 1 &&
              r.switchMs <= frameTargetMs;
    }
    return met ? 0 : 1;
}
