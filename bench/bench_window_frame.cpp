// The window driver under a display (run it with `xvfb-run -a`): CPU per frame while 200
// sprites move, and the share of one core it takes while nothing moves.
#include <time.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/drivers/WindowDriver.h"

namespace {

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
            const float d = std::hypot(x - size / 2 + 0.5f, y - size / 2 + 0.5f);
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

}  // namespace

int main(int argc, char** argv) {
    const int movingFrames = argc > 1 ? std::stoi(argv[1]) : 300;
    const int idleFrames = argc > 2 ? std::stoi(argv[2]) : 300;
    EngineOptions options;
    options.network = NetworkMode::Offline;
    Engine engine(options);
    std::string error;
    const double openStart = Seconds(CLOCK_MONOTONIC);
    auto driver = WindowDriver::Create(engine, &error);
    const double openSeconds = Seconds(CLOCK_MONOTONIC) - openStart;
    if (!driver) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    const SpritePtr sprites[] = {Disc(230, 60, 60), Disc(60, 180, 80), Disc(60, 110, 230),
                                 Disc(240, 200, 50)};
    std::vector<Object*> objects;
    for (int i = 0; i < 200; ++i) {
        Object* object = engine.ActiveScene().CreateObject("sprite");
        object->localPosition = {-2.5f + (i % 10) * 0.55f, -4.5f + (i / 10) * 0.47f, 0};
        object->localScale = Vec3::One(0.6f);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = sprites[i % 4];
        renderer->sortingOrder = i % 3;
        objects.push_back(object);
    }

    int frame = 0;
    long long drawnBeforeIdle = 0;
    double cpuStart = 0, wallStart = 0, cpuMoving = 0, wallMoving = 0;
    const int warmup = 30;
    driver->Run(engine, [&](Engine& e) {
        ++frame;
        if (frame == warmup) {
            cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
            wallStart = Seconds(CLOCK_MONOTONIC);
        }
        if (frame <= warmup + movingFrames) {
            const float t = static_cast<float>(e.GetTime().time);
            for (std::size_t i = 0; i < objects.size(); ++i) {
                objects[i]->localPosition.x += 0.01f * std::sin(t * 3 + i);
            }
        }
        if (frame == warmup + movingFrames) {
            cpuMoving = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
            wallMoving = Seconds(CLOCK_MONOTONIC) - wallStart;
            drawnBeforeIdle = driver->FramesDrawn();
            cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
            wallStart = Seconds(CLOCK_MONOTONIC);
        }
        return frame < warmup + movingFrames + idleFrames;
    });
    const double cpuIdle = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    const double wallIdle = Seconds(CLOCK_MONOTONIC) - wallStart;
    const long long idleDrawn = driver->FramesDrawn() - drawnBeforeIdle;

    std::printf("window opened in %.1f ms\n", openSeconds * 1000);
    std::printf(
        "window, 200 sprites moving: %.3f ms CPU per frame over %d frames (%.1f frames/s; "
        "target <= 2 ms)\n",
        cpuMoving * 1000 / movingFrames, movingFrames, movingFrames / wallMoving);
    std::printf(
        "window, nothing moving: %.2f%% of one core over %.1f s, %lld frames drawn "
        "(target <= 5%%)\n",
        cpuIdle / wallIdle * 100, wallIdle, idleDrawn);
    return 0;
}
