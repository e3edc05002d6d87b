#pragma once

#include <functional>
#include <optional>

class Engine;

// Runs an engine's frames: a window with real time, or headless fixed steps.
class Driver {
public:
    virtual ~Driver() = default;

    // Run frames until afterFrame (called after each frame, may be empty) returns false or the
    // engine is asked to quit; returns the program's exit status.
    virtual int Run(Engine& engine, std::function<bool(Engine&)> afterFrame) = 0;
    // Run frames as Run does, then finish (given the engine's exit status) gives the program's
    // status, which this returns. Where the browser owns the loop it returns nothing at once,
    // and the program ends with that status when the frames end.
    virtual std::optional<int> Start(Engine& engine, std::function<bool(Engine&)> afterFrame,
                                     std::function<int(int)> finish) {
        return finish(Run(engine, std::move(afterFrame)));
    }
    // Frames drawn and presented so far; 0 where nothing is presented (headless).
    virtual long long FramesDrawn() const { return 0; }
};
