#include "platform/engine/drivers/HeadlessDriver.h"

#include <atomic>
#include <csignal>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/OffscreenRenderer.h"

namespace {

// Set by SIGINT or SIGTERM: with no window there is no event queue to carry the request.
std::atomic<bool> stopRequested = false;

extern "C" void RequestStop(int) {
    stopRequested = true;
}

// Routes SIGINT and SIGTERM to a clean stop for the length of a run, then puts back what was.
class StopSignals {
public:
    StopSignals() {
        stopRequested = false;
        struct sigaction action {};
        action.sa_handler = RequestStop;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInterrupt);
        sigaction(SIGTERM, &action, &previousTerminate);
    }
    ~StopSignals() {
        sigaction(SIGINT, &previousInterrupt, nullptr);
        sigaction(SIGTERM, &previousTerminate, nullptr);
    }

private:
    struct sigaction previousInterrupt {};
    struct sigaction previousTerminate {};
};

}  // namespace

HeadlessDriver::HeadlessDriver(Engine& engine)
    : engine(engine), offscreen(std::make_unique<OffscreenRenderer>()) {
    engine.SetScreenshotter(
        [this](const std::string& path) { return offscreen->SavePng(this->engine, path); });
}

HeadlessDriver::~HeadlessDriver() {
    if (Engine::HasCurrent() && &Engine::Current() == &engine) {
        engine.SetScreenshotter({});
    }
}

int HeadlessDriver::Run(Engine& runEngine, std::function<bool(Engine&)> afterFrame) {
    StopSignals signals;
    while (!runEngine.QuitRequested()) {
        if (stopRequested) {
            Log::Info("Stopped by a signal");
            break;
        }
        runEngine.Step(stepSeconds);
        if (afterFrame && !afterFrame(runEngine)) {
            break;
        }
    }
    return runEngine.ExitStatus();
}
