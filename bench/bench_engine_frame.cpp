// CPU time of one headless engine frame with 1,000 objects, 200 running tweens and 50
// routines, as `ludo --headless` steps it (fixed 1/60 s).
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {

// A behaviour that keeps one routine waiting and stepping, as the die and the seats do.
class Ticker : public Behaviour {
public:
    void Start() override { StartRoutine(Run()); }
    // The loop has no exit, so a started routine keeps running for the engine's whole life and the
    // routine count holds steady while frames are timed.
    Routine Run() {
        for (;;) {
            co_await WaitSeconds{0.05};
            ++steps;
            co_await NextFrame{};
        }
    }
    long steps = 0;
};

// The caller picks the clock: the thread clock counts the calling thread alone, the process clock
// adds up all threads.
double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The value tweens keep `sink` and write through it on later steps, so it must stay valid for as
// long as the engine is stepped.
void Populate(Engine& engine, float* sink) {
    Scene& scene = engine.ActiveScene();
    std::vector<Object*> objects;
    Object* board = scene.CreateObject("board");
    objects.push_back(board);
    for (int i = 1; i < 1000; ++i) {
        // A board of squares and pawns: a third of the objects are children.
        Object* parent = i % 3 == 0 ? objects[static_cast<std::size_t>(i / 3)] : nullptr;
        // The parent index i / 3 is below i, so the parent already exists. Object 3 hangs under
        // object 1 and object 9 under object 3, which makes nested chains and not just one level.
        Object* o = scene.CreateObject("object" + std::to_string(i), parent);
        // Rows of 40, spaced 0.1 apart: i = 45 lands at x 0.5, y 0.1, relative to the parent where
        // there is one.
        o->localPosition = {static_cast<float>(i % 40) * 0.1f, static_cast<float>(i / 40) * 0.1f,
                            0};
        objects.push_back(o);
    }
    for (int i = 0; i < 50; ++i) {
        // Indices 1, 21, up to 981; none of them meets the tweened objects, which sit at 2, 7, up
        // to 997.
        objects[static_cast<std::size_t>(i * 20 + 1)]->AddComponent<Ticker>();
    }
    for (int i = 0; i < 200; ++i) {
        Object* o = objects[static_cast<std::size_t>(i * 5 + 2)];
        // Seven lengths from 0.25 to 1.75 s, so the loops don't all turn on the same frame. The
        // endless loops below keep the tweens running through the measurement.
        const float seconds = 0.25f + static_cast<float>(i % 7) * 0.25f;
        switch (i % 4) {
            case 0:
                Tween::Scale(o, Vec3::One(1.2f), seconds).SetLoops(-1, LoopType::PingPong);
                break;
            case 1:
                Tween::Move(o, o->Position() + Vec3{1, 0.5f, 0}, seconds)
                    .SetLoops(-1, LoopType::PingPong);
                break;
            case 2:
                Tween::Scale(o, Vec3::One(0.1846524f), seconds).SetEase(Ease::Punch).SetLoops(-1);
                break;
            default:
                Tween::Value(o, 1, 0, seconds, [sink](float v) { *sink = v; })
                    .SetLoops(-1, LoopType::PingPong)
                    .SetIgnoreTimeScale();
                break;
        }
    }
}

// `perFrame` holds seconds, sorted ascending once Measure returns, while `meanMicros` is already
// in microseconds.
struct Figures {
    double meanMicros = 0;
    std::vector<double> perFrame;
    std::size_t tweens = 0;
    std::size_t routines = 0;
};

// Steps a populated engine and times each frame; without tweens when asked, to show their share.
Figures Measure(const std::string& folder, int frames, bool withTweens) {
    EngineOptions options;
    options.headless = true;
    options.dataDir = folder;
    options.network = NetworkMode::Offline;
    Engine engine(options);
    float sink = 0;
    Populate(engine, &sink);
    // Objects and routines stay as they were, so the two configurations differ only in their
    // tweens.
    if (!withTweens) {
        Tween::KillAll();
    }
    const float step = 1.0f / 60;
    // Two seconds of game time go unmeasured, longer than the longest tween pass of 1.75 s, so
    // start-up work and first passes stay out of the figures.
    for (int i = 0; i < 120; ++i) {
        engine.Step(step);
    }
    Figures figures;
    figures.tweens = engine.System<TweenSystem>().ActiveCount();
    figures.routines = engine.RoutineCount();
    // Reserved up front so that growing the vector adds no cost inside the timed loop.
    figures.perFrame.reserve(static_cast<std::size_t>(frames));
    // The process clock spans the whole loop, including other threads and the clock reads, so the
    // mean can lie above the average of the per-frame thread times.
    const double start = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < frames; ++i) {
        const double before = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        engine.Step(step);
        figures.perFrame.push_back(CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before);
    }
    figures.meanMicros = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - start) * 1e6 / frames;
    // Percentile indexes straight into this order.
    std::sort(figures.perFrame.begin(), figures.perFrame.end());
    return figures;
}

// CPU time of the frame that destroys one object with this many children (a board or a list
// going at once), which must stay linear in the children.
double DestroyMillis(const std::string& folder, int children) {
    EngineOptions options;
    options.headless = true;
    options.dataDir = folder;
    options.network = NetworkMode::Offline;
    Engine engine(options);
    Scene& scene = engine.ActiveScene();
    Object* root = scene.CreateObject("root");
    for (int i = 0; i < children; ++i) {
        scene.CreateObject("child", root)->AddComponent<Behaviour>();
    }
    // One step beforehand keeps the children's first frame out of the time measured.
    engine.Step(1.0f / 60);
    const double before = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    // The call and the step after it are timed together, so the cost counts whichever of them does
    // the work.
    scene.Destroy(root);
    engine.Step(1.0f / 60);
    return (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before) * 1e3;
}

// Takes p from 0 to 1 and needs at least one frame. The index is cut down, not interpolated: with
// 20000 frames, 0.99 gives 19799.01 and so entry 19799.
double Percentile(const Figures& f, double p) {
    const auto last = static_cast<double>(f.perFrame.size() - 1);
    return f.perFrame[static_cast<std::size_t>(p * last)] * 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 1, which keeps the division by
    // `frames` and the percentiles valid.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    std::string folder = (std::filesystem::temp_directory_path() / "ludo-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    Log::SetConsole(false);
    const Figures full = Measure(folder, frames, true);
    const Figures bare = Measure(folder, frames, false);
    const double destroyThousand = DestroyMillis(folder, 1000);
    // Ten times the children should take about ten times as long if the cost is linear.
    const double destroyTenThousand = DestroyMillis(folder, 10000);
    std::error_code ignored;
    // With the error code, a failed clean-up does not throw and lose the figures.
    std::filesystem::remove_all(folder, ignored);

    std::printf("headless frame: 1000 objects, %zu tweens, %zu routines, %d frames\n", full.tweens,
                full.routines, frames);
    std::printf(
        "CPU per frame: mean %.2f us, median %.2f us, p99 %.2f us, max %.2f us "
        "(target <= 100 us)\n",
        full.meanMicros, Percentile(full, 0.5), Percentile(full, 0.99), Percentile(full, 1.0));
    // The tweens' share is a difference of two medians from separate runs, so noise can shift it.
    std::printf("same frame without the tweens: median %.2f us (the 200 tweens: %.2f us)\n",
                Percentile(bare, 0.5), Percentile(full, 0.5) - Percentile(bare, 0.5));
    std::printf("destroying an object with 1000 / 10000 children: %.2f / %.2f ms\n",
                destroyThousand, destroyTenThousand);
    return 0;
}
