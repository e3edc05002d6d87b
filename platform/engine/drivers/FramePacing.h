#pragma once

#include <SDL.h>

#include <functional>

// The real-time clock of a window's frames: how long each frame covers, and the wait until
// the next one is due at a steady rate (the window waits on its events meanwhile).
class FramePacing {
public:
    // Waits this many seconds (tests give their own).
    using Sleeper = std::function<void(double seconds)>;

    explicit FramePacing(int framesPerSecond, Sleeper sleeper = {});

    // Start the clock: the first frame is due now.
    void Start();
    // Seconds since the last lap (or the start), and a new lap from now.
    double Lap();
    // Whether this many seconds have passed since the last lap.
    bool Passed(double seconds) const;
    // Make the next frame due at once and pace the ones after from it (after the first frame
    // shown: the frame after it does not wait for a period begun before it was drawn).
    void NextAtOnce() { atOnce = true; }
    // Sleep until the next frame is due (not at all when it is due already).
    void WaitForNextFrame();

private:
    int framesPerSecond;
    Sleeper sleeper;
    Uint64 frequency = 1;
    Uint64 last = 0;
    Uint64 nextFrame = 0;
    bool atOnce = false;
};
