#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "match/rules/HouseRules.h"
#include "platform/engine/EngineOptions.h"

// What `ludo` was asked to do: the parsed command line.
struct CommandLine {
    // Print the usage and exit.
    bool help = false;
    // Run without a window or audio device.
    bool headless = false;
    // Resume the match saved in the data folder.
    bool resume = false;
    // With a window, each frame exactly 1/60 s of game time (tests of the window and browser).
    bool fixedStep = false;
    // Seed of the random generator.
    std::uint64_t seed = 1;
    // First and last seed of a series of headless matches played in turn (`--seeds A-B`).
    std::optional<std::pair<std::uint64_t, std::uint64_t>> seeds;
    // Scene to open first; empty for the default one.
    std::string scene;
    // Persistent data folder; empty for the per-user folder.
    std::string dataDir;
    // Forced or probed network reachability.
    NetworkMode network = NetworkMode::Auto;
    // File that receives a copy of the log; empty for none.
    std::string logFile;
    // Script that drives the game; empty for none.
    std::string script;
    // Seat description for the board scene, checked by the scene registry.
    std::string seats;
    // File the board scene writes its match report to, checked by the scene registry (with
    // --seeds, the folder that receives one report per seed).
    std::string report;
    // House rules of a match started from the command line (`--rules KEY=VALUE,...`); the
    // classic rules when not given.
    std::optional<rules::HouseRules> rules = std::nullopt;
    // Address of the document database; empty for LUDO_BACKEND_URL (or none).
    std::string backend;
    // Address of the file storage; empty for LUDO_STORAGE_URL (or none).
    std::string storage;
    // An online room to make ("new") or join (its code); empty for none.
    std::string room;
    // The room's owner starts it once this many devices hold seats (0: from the room screen).
    int roomStart = 0;
    // What the seats left open become when the room starts by itself: "computer" or "off".
    std::string roomOpen = "computer";
    // The local seat of the room plays by itself, as the computer would.
    bool roomAuto = false;
    // The character the local seat of the room plays; empty for the first one.
    std::string character;
    // Size of the window (or of the headless screen) in pixels, width then height.
    std::optional<std::pair<int, int>> window;

    // Parse the arguments after the program name; nothing, with a one-line reason, if they
    // are not valid.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args,
                                            std::string* error);
    // The text `--help` prints.
    static std::string Usage();
};
