#include <chrono>
#include <cstdio>
#include <exception>
#include <future>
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
#include "match/online/OnlineRoom.h"
#include "platform/cloud/CloudConfig.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PictureDecoder.h"
#include "platform/engine/drivers/HeadlessDriver.h"
#include "platform/engine/drivers/WindowDriver.h"
#include "platform/engine/drivers/WindowEnvironment.h"
#include "scenes/SceneRegistry.h"
#include "scenes/board/BoardScene.h"
#include "scenes/room/RoomScene.h"

namespace {

// Exit statuses: a run that went wrong, and input that could not be used.
constexpr int runFailed = 1;
constexpr int badInput = 2;

int BadInput(const std::string& message) {
    std::fputs(("ludo: " + PrintableText(message) + " (see ludo --help)\n").c_str(), stderr);
    return badInput;
}

// What the frames use. It lives on the heap: in the browser the frames run after main has
// returned, and it goes when they end.
struct Session {
    std::unique_ptr<ScriptRunner> runner;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Driver> driver;
    // The window's driver; nullptr when headless.
    Driver* window = nullptr;
    bool firstFrameShown = false;
    std::chrono::steady_clock::time_point started;

    // After each frame: note the first frame shown, and let the script go on.
    bool AfterFrame(Engine& running) {
        if (window && !firstFrameShown && window->FramesDrawn() > 0) {
            firstFrameShown = true;
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - started);
            Log::Info("First frame shown " + std::to_string(ms.count()) + " ms after start");
            // The sound opens on a thread of its own, off the way to the first frame.
            running.OpenSound();
        }
        return !runner || runner->AfterFrame(running);
    }

    // The program's exit status from the engine's.
    int ExitStatus(int engineStatus) const {
        // A failed script line decides the status; otherwise the game's own (a report not
        // written, say) does.
        if (runner && runner->Finished() && runner->ExitStatus() != 0) {
            return runner->ExitStatus();
        }
        return engineStatus;
    }
};

// Runs the program; nothing if the browser runs the frames and ends the program itself.
std::optional<int> Run(const CommandLine& line, std::chrono::steady_clock::time_point started) {
    // With a window, the video starts on a thread of its own meanwhile. The picture workers
    // start first.
    std::future<void> video;
    std::shared_ptr<PictureDecoder> pictures;
    if (!line.headless) {
        WindowEnvironment::SetForVideoStart();
#ifndef __EMSCRIPTEN__
        pictures = std::make_shared<PictureDecoder>(PictureDecoder::WorkersForThisMachine());
        pictures->StartWorkers();
        video = std::async(std::launch::async, &WindowDriver::StartVideo);
#endif
    }
    if (std::string why; !line.logFile.empty() && !Log::SetFile(line.logFile, &why)) {
        return BadInput("cannot write the log file " + line.logFile + ": " + why);
    }
    auto session = std::make_shared<Session>();
    session->started = started;
    if (!line.script.empty()) {
        std::string error;
        std::optional<Script> script = Script::Load(line.script, &error);
        if (!script) {
            return BadInput(error);
        }
        // Listening starts here, so that until-log sees every line of the run.
        session->runner = std::make_unique<ScriptRunner>(std::move(*script), !line.headless);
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
    options.fixedStep = line.fixedStep;
    options.decodeAhead = !line.headless;
    options.openSoundLater = !line.headless;
    options.seed = line.seed;
    options.dataDir = line.dataDir;
    options.network = line.network;
    if (line.window) {
        options.screenWidth = line.window->first;
        options.screenHeight = line.window->second;
    }
    session->engine = std::make_unique<Engine>(options);
    Engine& engine = *session->engine;
    if (pictures) {
        engine.GetAssets().UseDecoder(std::move(pictures));
    }
    CloudServices::Of(engine).Configure(cloud);
    if (!line.room.empty()) {
        OnlineRoom::Of(engine).launch = {line.room, line.roomStart, line.roomOpen, line.roomAuto,
                                         line.character};
    }

    std::string error;
    if (!RegisterScenes(engine,
                        {.seats = line.seats,
                         .report = line.report,
                         .resume = line.resume,
                         .rules = line.rules},
                        &error)) {
        return BadInput(error);
    }
    // A match is resumed on its board.
    const std::string resumeScene = BoardScene::sceneName;
    if (line.resume && !line.scene.empty() && line.scene != resumeScene) {
        return BadInput("--resume opens the scene " + resumeScene + ", not \"" + line.scene + "\"");
    }
    // A room is made or joined on the room screen.
    const std::string fallback = line.room.empty() ? DefaultScene() : RoomScene::sceneName;
    const std::string first =
        line.resume ? resumeScene : (line.scene.empty() ? fallback : line.scene);
    if (!engine.HasScene(first)) {
        return BadInput("there is no scene named \"" + first + "\"");
    }
    if (session->runner && !session->runner->CheckScenes(engine, &error)) {
        return BadInput(error);
    }

    if (line.headless) {
        session->driver = std::make_unique<HeadlessDriver>(engine);
    } else {
        // The first scene's pictures decode on worker threads while the window opens, and its
        // sounds load meanwhile.
        engine.PrepareScene(first);
        engine.LoadSoundsAhead(first);
        if (video.valid()) {
            video.get();
        }
        std::unique_ptr<Driver> opened = WindowDriver::Create(engine, &error);
        if (!opened) {
            if (error.find("--headless") == std::string::npos) {
                error += " (run with --headless to play without a window)";
            }
            std::fputs(("ludo: " + error + "\n").c_str(), stderr);
            return runFailed;
        }
        session->window = opened.get();
        session->driver = std::move(opened);
    }
    engine.LoadScene(first);
    Session* frames = session.get();
    // The finishing call holds the session until the frames end, wherever they run.
    return frames->driver->Start(
        engine, [frames](Engine& running) { return frames->AfterFrame(running); },
        [session](int engineStatus) mutable {
            const int status = session->ExitStatus(engineStatus);
            session.reset();
            return status;
        });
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
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    try {
        if (line->seeds) {
            return RunSeedSeries(*line);
        }
        // Nothing when the browser runs the frames: the program ends when they do.
        return Run(*line, started).value_or(0);
    } catch (const std::exception& e) {
        std::fputs(
            ("ludo: stopped by an unexpected error: " + PrintableText(e.what()) + "\n").c_str(),
            stderr);
        return runFailed;
    }
}
