#pragma once

#include <limits>

// When a frame reads the display's connection (SDL_PumpEvents) where the driver can tell
// whether the connection has input: on input, for a while after it (SDL finishes some
// changes, such as a focus change, a moment after their event), and now and then without
// it, for what SDL does on its own at a pump (the screen saver's ping, a quit signal).
class EventPumping {
public:
    // Longest time between two reads of the connection, and how long after input every
    // frame reads it (SDL applies a focus change 0.2 s after its event).
    static constexpr double quietSeconds = 0.25;

    // Whether the frame beginning at `now` (seconds on any steady clock) reads the
    // connection, given whether the connection has input for it.
    bool Due(double now, bool input);

private:
    double lastRead = -std::numeric_limits<double>::infinity();
    double lastInput = -std::numeric_limits<double>::infinity();
};
