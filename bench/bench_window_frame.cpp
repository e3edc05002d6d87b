// The window driver under a display (run it with `xvfb-run -a`): CPU per frame while 200
// sprites move, and the share of one core it takes while nothing moves.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/drivers/WindowDriver.h"

namespace {

// Reads the given POSIX clock as seconds. main uses CLOCK_MONOTONIC for wall time and
// CLOCK_PROCESS_CPUTIME_ID for the CPU time of all threads of the process, so only the difference
// of two readings of the same clock is meaningful.
double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// A 64 x 64 disc of one colour with soft alpha at the rim, like a pawn or a marker.
SpritePtr Disc(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    constexpr int size = 64;
    std::vector<std::uint8_t> rgba(size * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The half pixel measures from pixel centres: x = 0 gives -31.5 and x = 63 gives 31.5,
            // which keeps the disc symmetric in its even-sized square.
            const float d = std::hypot(x - size / 2 + 0.5f, y - size / 2 + 0.5f);
            // Alpha falls from 1 to 0 over the last pixel of the radius. A distance of 31.5 gives
            // 0.5, stored as 127, and the corners, about 44.5 away, clamp to 0.
            const float alpha = std::clamp(size / 2.f - d, 0.f, 1.f);
            std::uint8_t* p = &rgba[(y * size + x) * 4];
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = static_cast<std::uint8_t>(alpha * 255);
        }
    }
    auto texture = std::make_shared<Texture>(0, 0, "disc");
    texture->SetPixels(size, size, std::move(rgba));
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    return sprite;
}

// A square picture of one opaque colour.
SpritePtr Plain(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // The cast makes the whole product std::size_t arithmetic; a size of 900 needs 3,240,000
    // bytes.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    auto texture = std::make_shared<Texture>(0, 0, "board");
    texture->SetPixels(size, size, std::move(rgba));
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    return sprite;
}

}  // namespace

int main(int argc, char** argv) {
    const int movingFrames = argc > 1 ? std::stoi(argv[1]) : 300;
    const int idleFrames = argc > 2 ? std::stoi(argv[2]) : 300;
    EngineOptions options;
    options.network = NetworkMode::Offline;
    Engine engine(options);
    std::string error;
    // Only the driver's creation is timed; the engine already exists by now.
    const double openStart = Seconds(CLOCK_MONOTONIC);
    auto driver = WindowDriver::Create(engine, &error);
    const double openSeconds = Seconds(CLOCK_MONOTONIC) - openStart;
    if (!driver) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    // The 200 objects share these four sprites, so only four disc textures exist however many
    // objects are drawn.
    const SpritePtr sprites[] = {Disc(230, 60, 60), Disc(60, 180, 80), Disc(60, 110, 230),
                                 Disc(240, 200, 50)};
    std::vector<Object*> objects;
    for (int i = 0; i < 200; ++i) {
        Object* object = engine.ActiveScene().CreateObject("sprite");
        // Ten columns by twenty rows, the integer division giving the row: object 0 sits at (-2.5,
        // -4.5) and object 199 at (2.45, 4.43).
        object->localPosition = {-2.5f + (i % 10) * 0.55f, -4.5f + (i / 10) * 0.47f, 0};
        object->localScale = Vec3::One(0.6f);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = sprites[i % 4];
        renderer->sortingOrder = i % 3;
        objects.push_back(object);
    }

    // An opaque board picture of the pack's size under the sprites, for the game-like phase.
    Object* board = engine.ActiveScene().CreateObject("board");
    board->localScale = Vec3::One(0.6f);
    auto* boardRenderer = board->AddComponent<SpriteRenderer>();
    boardRenderer->sprite = Plain(900, 90, 120, 90);
    // Below the sprites' orders, which run from 0 to 2.
    boardRenderer->sortingOrder = -1;
    board->SetActive(false);

    // The first four fields describe a phase. The frame callback fills in the others when the
    // phase ends, and the report reads them after Run returns.
    struct Phase {
        const char* what;
        int frames;
        bool moving;
        bool withBoard;
        double cpu = 0, wall = 0;
        long long drawn = 0;
    };
    Phase phases[] = {{"200 sprites moving", movingFrames, true, false},
                      {"nothing moving", idleFrames, false, false},
                      {"200 sprites moving over a 900 px board", movingFrames, true, true}};
    const int warmup = 30;
    std::size_t current = 0;
    // Negative values count unmeasured frames. From -30, thirty calls pass before the one that
    // sees 0 and takes the start readings, which keeps first-use costs out of the figures.
    int frameInPhase = -warmup;
    double cpuStart = 0, wallStart = 0;
    long long drawnStart = 0;
    // Called once per frame; returning true keeps the driver running and false ends the run after
    // the last phase.
    driver->Run(engine, [&](Engine& e) {
        Phase& phase = phases[current];
        if (frameInPhase == 0) {
            cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
            wallStart = Seconds(CLOCK_MONOTONIC);
            drawnStart = driver->FramesDrawn();
        }
        if (phase.moving) {
            const float t = static_cast<float>(e.GetTime().time);
            // Adding i to the angle puts the sprites out of step with each other, so they do not
            // all shift by the same amount.
            for (std::size_t i = 0; i < objects.size(); ++i) {
                objects[i]->localPosition.x += 0.01f * std::sin(t * 3 + i);
            }
        }
        if (++frameInPhase < phase.frames) {
            return true;
        }
        phase.cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        phase.wall = Seconds(CLOCK_MONOTONIC) - wallStart;
        phase.drawn = driver->FramesDrawn() - drawnStart;
        // This test has to come before phases[current] is read again, because current is now one
        // past the last phase when the run is over.
        if (++current == std::size(phases)) {
            return false;
        }
        // Switched before the warm-up frames, so the board's first draws fall outside the measured
        // part of its phase.
        board->SetActive(phases[current].withBoard);
        // A phase that does not move starts after one frame that draws the last positions.
        frameInPhase = phases[current].moving ? -warmup : -1;
        return true;
    });

    std::printf("window opened in %.1f ms\n", openSeconds * 1000);
    // Moving phases report CPU time per frame: 0.45 s over 300 frames prints 1.500 ms. The idle
    // phase reports CPU time against wall time: 0.1 s over 5 s prints 2.00%.
    for (const Phase& phase : phases) {
        if (phase.moving) {
            std::printf(
                "window, %s: %.3f ms CPU per frame over %d frames (%.1f frames/s, %lld "
                "drawn; target <= 2 ms)\n",
                phase.what, phase.cpu * 1000 / phase.frames, phase.frames,
                phase.frames / phase.wall, phase.drawn);
        } else {
            std::printf(
                "window, %s: %.2f%% of one core over %.1f s, %lld frames drawn "
                "(target <= 5%%)\n",
                phase.what, phase.cpu / phase.wall * 100, phase.wall, phase.drawn);
        }
    }
    return 0;
}
