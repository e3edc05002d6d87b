#pragma once

#include <cstdint>

// Game time, advanced once per frame by the engine. Everything that waits or animates reads
// it, never the wall clock, so a pause (scale 0) stops it all and headless runs replay.
struct Time {
    // Seconds of game time since the engine started (scaled).
    double time = 0;
    // Seconds since the engine started, ignoring the time scale.
    double unscaledTime = 0;
    // Game seconds this frame covers (frame duration times the scale).
    float deltaTime = 0;
    // Real seconds this frame covers.
    float unscaledDeltaTime = 0;
    // Speed of game time: 1 normal, 0 paused.
    float timeScale = 1;
    // Frames completed since the engine started.
    std::uint64_t frameCount = 0;
};
