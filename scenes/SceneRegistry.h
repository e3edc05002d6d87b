#pragma once

#include <memory>
#include <optional>
#include <string>

#include "match/rules/HouseRules.h"

class Engine;
struct SceneData;

// Command-line values meant for the scenes, checked when the scenes are registered.
struct LaunchOptions {
    // Seats of a match started straight from the command line (`--seats`).
    std::string seats;
    // File a match writes its report to (`--report`).
    std::string report;
    // Resume the saved match (`--resume`).
    bool resume = false;
    // Save the match at its rests so that it can be resumed (a series of seeds has no use for it).
    bool keepMatch = true;
    // The game's data as already loaded from the engine's assets (a series of seeds loads it
    // once); loaded here when empty.
    std::shared_ptr<const SceneData> data = nullptr;
    // House rules of a match started from the command line (`--rules`), if given.
    std::optional<rules::HouseRules> rules = std::nullopt;
};

// Make every scene of the game loadable by name; false with a one-line reason when a launch
// option is not valid.
bool RegisterScenes(Engine& engine, const LaunchOptions& launch, std::string* error);

// The scene opened when the command line names none.
std::string DefaultScene();
