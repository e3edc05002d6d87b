/*
 * Plays the board scene headless once for each seed of an inclusive range, giving each match its
 * own report path. The command line is checked before any engine is made. Each pass then builds an
 * engine, registers the scenes, loads the board and runs the driver, in that order. Passes share
 * only the loaded scene data and the exit status.
 */
#include "app/SeedSeries.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/drivers/HeadlessDriver.h"
#include "scenes/ManagerObjects.h"
#include "scenes/SceneRegistry.h"

namespace {

constexpr const char* boardScene = "BoardScene";

int BadInput(const std::string& message) {
    std::fputs(("ludo: " + message + " (see ludo --help)\n").c_str(), stderr);
    return 2;
}

// The report of one seed's match in the series' folder.
std::string ReportPath(const std::string& folder, std::uint64_t seed) {
    // Seed 7 in the folder out gives out/seed7.json.
    return (std::filesystem::path(folder) / ("seed" + std::to_string(seed) + ".json")).string();
}

}  // namespace

int RunSeedSeries(const CommandLine& line) {
    if (!line.scene.empty() && line.scene != boardScene) {
        return BadInput("--seeds plays the board scene, not \"" + line.scene + "\"");
    }
    // With an error code the check returns false instead of throwing, so a missing folder ends as
    // bad input.
    std::error_code ec;
    if (!std::filesystem::is_directory(line.report, ec)) {
        return BadInput("--report with --seeds names a folder, and " + line.report + " is not one");
    }
    if (std::string why; !line.logFile.empty() && !Log::SetFile(line.logFile, &why)) {
        return BadInput("cannot write the log file " + line.logFile + ": " + why);
    }
    const auto [first, last] = *line.seeds;
    int status = 0;
    // The game's data is the same for every seed: read once.
    std::shared_ptr<const SceneData> data;
    // The end test stands at the bottom, before the increment, so a last seed of the largest
    // 64-bit value ends the loop instead of wrapping to 0. Seeds 3 to 5 play 3, 4 and 5; first
    // must not be above last.
    for (std::uint64_t seed = first;; ++seed) {
        EngineOptions options;
        options.headless = true;
        options.seed = seed;
        options.dataDir = line.dataDir;
        options.network = line.network;
        Engine engine(options);
        std::string error;
        // Loaded inside the loop because the path comes from an engine's assets.
        if (!data) {
            data = ManagerObjects::Load(engine.GetAssets().Root(), &error);
            if (!data) {
                return BadInput(error);
            }
        }
        if (!RegisterScenes(engine,
                            {.seats = line.seats,
                             .report = ReportPath(line.report, seed),
                             .keepMatch = false,
                             .data = data,
                             .rules = line.rules},
                            &error)) {
            return BadInput(error);
        }
        HeadlessDriver driver(engine);
        engine.LoadScene(boardScene);
        const int matchStatus = driver.Run(engine, {});
        if (!engine.QuitRequested()) {
            // Stopped by a signal: the seeds after this one are not played.
            return matchStatus != 0 ? matchStatus : 1;
        }
        // A later success does not clear a failure: statuses 0, 1, 0 return 1.
        if (matchStatus != 0) {
            status = matchStatus;
        }
        if (seed == last) {
            break;
        }
    }
    return status;
}
