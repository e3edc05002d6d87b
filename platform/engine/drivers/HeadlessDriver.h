#pragma once

#include <memory>

#include "platform/engine/drivers/Driver.h"

class FrameCapture;

// No window and no audio device: fixed 1/60 s steps as fast as the CPU allows. Screenshots
// are drawn offscreen at the engine's screen size.
class HeadlessDriver : public Driver {
public:
    // Seconds of one step.
    static constexpr float stepSeconds = 1.0f / 60;

    // Drive this engine; it takes the engine's screenshots from now on.
    explicit HeadlessDriver(Engine& engine);
    ~HeadlessDriver() override;

    // Step until afterFrame returns false, the engine quits or SIGINT or SIGTERM arrives;
    // returns the engine's exit status, or 128 plus the signal's number after a signal.
    int Run(Engine& engine, std::function<bool(Engine&)> afterFrame) override;

private:
    Engine& engine;
    // Made by the media back end for the first screenshot.
    std::unique_ptr<FrameCapture> offscreen;
};
