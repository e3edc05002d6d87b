#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"

// Step the engine in 1/60 s frames until the condition holds or `seconds` of real time pass
// (network answers arrive in real time); whether it came to hold.
inline bool StepUntil(Engine& engine, const std::function<bool()>& condition, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        engine.Step(1.0f / 60);
        // Leave the processor to the worker threads and the server between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Run the main thread's answers, without an engine, until the condition holds or `seconds` of
// real time pass; whether it came to hold.
inline bool RunUntil(MainThreadQueue& queue, const std::function<bool()>& condition,
                     int seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        if (queue.Drain() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

// Every log line while it lives, plain and error alike, the console kept quiet.
struct LogLines {
    LogLines() {
        Log::SetConsole(false);
        id = Log::AddListener([this](Log::Level level, std::string_view line) {
            (level == Log::Level::Error ? errors : lines).emplace_back(line);
        });
    }
    ~LogLines() {
        Log::RemoveListener(id);
        Log::SetConsole(true);
    }
    // How many plain lines are exactly this text.
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& line : lines) {
            n += line == text;
        }
        for (const auto& line : errors) {
            n += line == text;
        }
        return n;
    }
    // Whether some error line holds this text.
    bool ErrorHas(const std::string& part) const {
        for (const auto& line : errors) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    int id = 0;
    std::vector<std::string> lines;
    std::vector<std::string> errors;
};

// Whether a temporary file of an atomic write was left beside the cached image.
inline bool TemporaryLeftBeside(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("image.png.tmp")) {
            return true;
        }
    }
    return false;
}
