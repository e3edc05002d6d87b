#pragma once

#include <SDL.h>

#include <functional>

// The real-time clock of a window's frames: how long each frame covers, and the sleep until
// the next one is due at a steady rate (events that arrive meanwhile are handled at once).
class FramePacing {
public:
    explicit FramePacing(int framesPerSecond) : framesPerSecond(framesPerSecond) {}

    // Start the clock: the first frame is due now.
    void Start();
    // Seconds since the last lap (or the start), and a new lap from now.
    double Lap();
    // Whether this many seconds have passed since the last lap.
    bool Passed(double seconds) const;
    // Make the next frame due at once and pace the ones after from it (after the first frame
    // shown: the frame after it does not wait for a period begun before it was drawn).
    void NextAtOnce() { atOnce = true; }
    // Sleep until the next frame is due. Each event that arrives meanwhile goes to `handle`,
    // which returns false to stop waiting (the window closed).
    void WaitForNextFrame(const std::function<bool(const SDL_Event&)>& handle);

private:
    int framesPerSecond;
    Uint64 frequency = 1;
    Uint64 last = 0;
    Uint64 nextFrame = 0;
    bool atOnce = false;
};
