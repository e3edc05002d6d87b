#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

// A temporary folder removed with everything in it at the end of the test.
struct TempFolder {
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ludo-services-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

// Collects the log's error lines while it lives, keeping the console quiet.
struct ErrorLines {
    ErrorLines() {
        Log::SetConsole(false);
        id = Log::AddListener([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error) {
                lines.emplace_back(line);
            }
        });
    }
    ~ErrorLines() {
        Log::RemoveListener(id);
        Log::SetConsole(true);
    }
    std::string All() const {
        std::string joined;
        for (const auto& line : lines) {
            joined += line + "\n";
        }
        return joined;
    }

    int id = 0;
    std::vector<std::string> lines;
};

// Write a mono 16-bit PCM WAV file of a quiet tone lasting this many seconds.
inline void WriteWav(const std::string& path, double seconds, int rate = 22050) {
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        u16(static_cast<std::uint16_t>((i / 50) % 2 == 0 ? 1000 : -1000));
    }
}
