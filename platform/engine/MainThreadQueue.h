#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// Continuations that other threads post for the main thread; the engine runs them once per
// frame, so results of network work touch game state only on the main thread.
class MainThreadQueue {
public:
    // Queue a function from any thread.
    void Post(std::function<void()> continuation);
    // Run everything queued so far, on the main thread. Returns how many ran.
    int Drain();
    // Whether anything is waiting.
    bool Empty() const;

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> pending;
    // Something was posted since the last drain: read without the lock, once a frame.
    std::atomic<bool> posted{false};
};
