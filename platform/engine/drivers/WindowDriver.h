#pragma once

#include <memory>
#include <string>

#include "platform/engine/drivers/Driver.h"

// A resizable window (portrait 540 x 960 at first, sharp on high-density screens) that runs
// frames in real time at about 60 Hz. Clicks and touches become taps, the number keys 1 to 6
// are held keys, closing the window quits. A frame that would look like the last one is not
// drawn, and between frames the driver sleeps until the next frame is due; the frame
// after the first one shown follows it at once. In the
// browser, the browser calls the frames. With fixed steps (tests) each frame is exactly
// 1/60 s of game time and frames follow one another at once, a few undrawn between drawn ones.
class WindowDriver : public Driver {
public:
    // Longest frame in seconds: after a stall the game slows down instead of jumping.
    static constexpr float maxFrameSeconds = 0.1f;
    // Least window size in screen points: the board stays readable and every tap area keeps
    // its size (a screen smaller than this gets a window of the screen's size).
    static constexpr int minWidth = 360;
    static constexpr int minHeight = 640;
    // Frames per second the driver paces to when the display does not.
    static constexpr int framesPerSecond = 60;
    // Game time of a frame with fixed steps.
    static constexpr float fixedStepSeconds = 1.0f / 60;

    // Start SDL's video ahead of Create, on a thread of its own; Create takes it over, or
    // starts the video itself (with its error text) if this failed.
    static void StartVideo();
    // Open the window for an engine; nullptr with the reason (no display, ...) if it cannot.
    static std::unique_ptr<WindowDriver> Create(Engine& engine, std::string* error);
    ~WindowDriver() override;

    // Run frames in real time until afterFrame returns false, the engine quits or the window
    // closes; returns the engine's exit status.
    int Run(Engine& engine, std::function<bool(Engine&)> afterFrame) override;
    // Run as Run does; in the browser, hand the frames to it and return at once.
    std::optional<int> Start(Engine& engine, std::function<bool(Engine&)> afterFrame,
                             std::function<int(int)> finish) override;
    // Frames drawn and presented so far (benchmarks, tests).
    long long FramesDrawn() const override;

private:
    struct State;
    explicit WindowDriver(std::unique_ptr<State> state);

    std::unique_ptr<State> state;
};
