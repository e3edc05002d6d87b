#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"

namespace {

// Worker threads log while the main thread reads; a listener such as the script runner's
// keeps plain state, so the log must hand it one line at a time.
TEST(Log, ListenersTakeOneLineAtATimeWhateverThreadWrites) {
    Log::SetConsole(false);
    std::vector<std::string> lines;
    std::atomic<bool> inside = false;
    std::atomic<bool> overlapped = false;
    const int id = Log::AddListener([&](Log::Level, std::string_view line) {
        if (inside.exchange(true)) {
            overlapped = true;
        }
        lines.emplace_back(line);
        inside = false;
    });
    constexpr int threads = 4;
    constexpr int perThread = 500;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i) {
                Log::Info("worker " + std::to_string(t) + " line " + std::to_string(i));
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    Log::RemoveListener(id);
    Log::SetConsole(true);
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(threads * perThread));
}

}  // namespace
