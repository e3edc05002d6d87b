#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"

// A headless engine over a fresh temporary data folder, stepped at 60 Hz.
struct HeadlessEngine {
    static std::string TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ludo-test-XXXXXX").string();
        return mkdtemp(pattern.data());
    }

    explicit HeadlessEngine(std::uint64_t seed = 1) : folder(TempFolder()), engine(Options(seed)) {}
    ~HeadlessEngine() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    EngineOptions Options(std::uint64_t seed) const {
        EngineOptions options;
        options.headless = true;
        options.seed = seed;
        options.dataDir = folder;
        options.network = NetworkMode::Offline;
        return options;
    }

    // Run frames of 1/60 s (and their layout steps, as a drawn frame has, when asked).
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(1.0f / 60);
            if (layOut) {
                engine.LayOut();
            }
        }
    }
    // Run frames covering at least this much game time at scale 1.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    std::string folder;
    Engine engine;
    // Run the layout steps after every frame, as if each were drawn.
    bool layOut = false;
};
