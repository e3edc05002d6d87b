#include <chrono>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/CommandLine.h"
#include "app/PrintableText.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/SeedSeries.h"
#include "platform/cloud/CloudConfig.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/drivers/HeadlessDriver.h"
#include "platform/engine/drivers/WindowDriver.h"
#include "scenes/SceneRegistry.h"
#include "scenes/board/BoardScene.h"

namespace {

// Exit statuses: a run that went wrong, and input that could not be used.
constexpr int runFailed = 1;
constexpr int badInput = 2;

int BadInput(const std::string& message) {
    std::cerr << "ludo: " << PrintableText(message) << " (see ludo --help)" << std::endl;
    return badInput;
}

int Run(const CommandLine& line, std::chrono::steady_clock::time_point started) {
    if (!line.logFile.empty() && !Log::SetFile(line.logFile)) {
        return BadInput("cannot write the log file " + line.logFile);
    }
    std::unique_ptr<ScriptRunner> runner;
    if (!line.script.empty()) {
        std::string error;
        std::optional<Script> script = Script::Load(line.script, &error);
        if (!script) {
            return BadInput(error);
        }
        // Listening starts here, so that until-log sees every line of the run.
        runner = std::make_unique<ScriptRunner>(std::move(*script), !line.headless);
    }

    // The back end: the command line first, then the environment.
    CloudConfig cloud = CloudConfig::FromEnvironment();
    for (auto [variable, from, into] :
         {std::tuple{"LUDO_BACKEND_URL", &line.backend, &cloud.backendUrl},
          std::tuple{"LUDO_STORAGE_URL", &line.storage, &cloud.storageUrl}}) {
        if (!from->empty()) {
            *into = *from;
        } else if (std::string why; !into->empty() && !CloudConfig::CheckUrl(*into, &why)) {
            return BadInput(std::string(variable) + ": " + why);
        }
    }

    EngineOptions options;
    options.headless = line.headless;
    options.decodeAhead = !line.headless;
    options.seed = line.seed;
    options.dataDir = line.dataDir;
    options.network = line.network;
    Engine engine(options);
    CloudServices::Of(engine).Configure(cloud);

    std::string error;
    if (!RegisterScenes(engine, {line.seats, line.report, line.resume}, &error)) {
        return BadInput(error);
    }
    // A match is resumed on its board.
    const std::string resumeScene = BoardScene::sceneName;
    if (line.resume && !line.scene.empty() && line.scene != resumeScene) {
        return BadInput("--resume opens the scene " + resumeScene + ", not \"" + line.scene + "\"");
    }
    const std::string first =
        line.resume ? resumeScene : (line.scene.empty() ? DefaultScene() : line.scene);
    if (!engine.HasScene(first)) {
        return BadInput("there is no scene named \"" + first + "\"");
    }
    if (runner && !runner->CheckScenes(engine, &error)) {
        return BadInput(error);
    }

    std::unique_ptr<Driver> driver;
    WindowDriver* window = nullptr;
    if (line.headless) {
        driver = std::make_unique<HeadlessDriver>(engine);
    } else {
        std::unique_ptr<WindowDriver> opened = WindowDriver::Create(engine, &error);
        if (!opened) {
            std::cerr << "ludo: " << error;
            if (error.find("--headless") == std::string::npos) {
                std::cerr << " (run with --headless to play without a window)";
            }
            std::cerr << std::endl;
            return runFailed;
        }
        window = opened.get();
        driver = std::move(opened);
    }
    engine.LoadScene(first);
    bool firstFrameShown = false;
    const int status = driver->Run(engine, [&](Engine& running) {
        if (window && !firstFrameShown && window->FramesDrawn() > 0) {
            firstFrameShown = true;
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - started);
            Log::Info("First frame shown " + std::to_string(ms.count()) + " ms after start");
        }
        return !runner || runner->AfterFrame(running);
    });
    // A failed script line decides the status; otherwise the game's own (a report not
    // written, say) does.
    if (runner && runner->Finished() && runner->ExitStatus() != 0) {
        return runner->ExitStatus();
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    const std::optional<CommandLine> line =
        CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!line) {
        return BadInput(error);
    }
    if (line->help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    try {
        if (line->seeds) {
            return RunSeedSeries(*line);
        }
        return Run(*line, started);
    } catch (const std::exception& e) {
        std::cerr << "ludo: stopped by an unexpected error: " << PrintableText(e.what())
                  << std::endl;
        return runFailed;
    }
}
