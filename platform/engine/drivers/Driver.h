#pragma once

#include <functional>

class Engine;

// Runs an engine's frames: a window with real time, or headless fixed steps.
class Driver {
public:
    virtual ~Driver() = default;

    // Run frames until afterFrame (called after each frame, may be empty) returns false or the
    // engine is asked to quit; returns the program's exit status.
    virtual int Run(Engine& engine, std::function<bool(Engine&)> afterFrame) = 0;
};
