#include "platform/engine/drivers/HeadlessDriver.h"

#include <atomic>
#include <csignal>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/FrameCapture.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/OffscreenRenderer.h"

namespace {

// The SIGINT or SIGTERM that asked for a stop, 0 for none: with no window there is no event
// queue to carry the request.
std::atomic<int> stopSignal = 0;

extern "C" void RequestStop(int signal) {
    stopSignal = signal;
}

// Routes SIGINT and SIGTERM to a clean stop for the length of a run, then puts back what was.
class StopSignals {
public:
    StopSignals() {
        stopSignal = 0;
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

HeadlessDriver::HeadlessDriver(Engine& engine) : engine(engine) {
    engine.SetScreenshotter([this](const std::string& path) {
        if (!offscreen) {
            offscreen = std::make_unique<OffscreenRenderer>();
        }
        return offscreen->SavePng(this->engine, path);
    });
}

HeadlessDriver::~HeadlessDriver() {
    if (Engine::HasCurrent() && &Engine::Current() == &engine) {
        engine.SetScreenshotter({});
    }
}

int HeadlessDriver::Run(Engine& runEngine, std::function<bool(Engine&)> afterFrame) {
    StopSignals signals;
    while (!runEngine.QuitRequested()) {
        if (const int signal = stopSignal) {
            // A stopped run is not a finished one: the shell's status for death by the signal.
            const int status = 128 + signal;
            Log::Info(std::string("Stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
                      " before the end; exit status " + std::to_string(status));
            return status;
        }
        runEngine.Step(stepSeconds);
        if (afterFrame && !afterFrame(runEngine)) {
            break;
        }
    }
    return runEngine.ExitStatus();
}
