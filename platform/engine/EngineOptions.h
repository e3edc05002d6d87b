#pragma once

#include <cstdint>
#include <string>

// How network reachability is decided: probed from the interfaces, or forced.
enum class NetworkMode { Auto, Online, Offline };

// What the program's command line tells the engine.
struct EngineOptions {
    // No window and no audio device; fixed 1/60 s steps as fast as the CPU allows.
    bool headless = false;
    // With a window, each frame exactly 1/60 s of game time however long it took (tests).
    bool fixedStep = false;
    // Seed of the one random generator.
    std::uint64_t seed = 1;
    // Persistent data folder; empty for SDL's per-user folder.
    std::string dataDir;
    // Forced or probed network reachability.
    NetworkMode network = NetworkMode::Auto;
    // Folder of the art and sound pack; empty for the built-in location.
    std::string assetsDir;
    // Decode the pictures of a scene that loads in the background on a worker thread before
    // building it (windowed play: the scene on show keeps its frame rate meanwhile).
    bool decodeAhead = false;
    // Open the sound output only when Engine::OpenSound is called, on a thread of its own
    // (windowed play: the window opens meanwhile); what plays before then starts once it is
    // open, from where it would be.
    bool openSoundLater = false;
    // Rate and channel count the sound output mixes at: the pack's clips are 22,050 Hz mono,
    // and mixing at their own format spares converting every one of them.
    int audioRate = 22050;
    int audioChannels = 1;
    // Screen size in pixels before a window reports its own.
    int screenWidth = 540;
    int screenHeight = 960;
};
