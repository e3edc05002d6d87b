#include "platform/engine/drivers/HeadlessDriver.h"

#include "platform/engine/Engine.h"
#include "platform/engine/render/OffscreenRenderer.h"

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
    while (!runEngine.QuitRequested()) {
        runEngine.Step(stepSeconds);
        if (afterFrame && !afterFrame(runEngine)) {
            break;
        }
    }
    return 0;
}
