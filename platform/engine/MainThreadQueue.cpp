/*
 * Collects continuations under a mutex and runs them in posting order, outside the lock, so that a
 * continuation may itself post; what it posts waits for the next Drain.
 */
#include "platform/engine/MainThreadQueue.h"

void MainThreadQueue::Post(std::function<void()> continuation) {
    std::lock_guard lock(mutex);
    pending.push_back(std::move(continuation));
    posted.store(true, std::memory_order_release);
}

[[gnu::hot]] int MainThreadQueue::Drain() {
    if (!posted.load(std::memory_order_acquire)) {
        return 0;
    }
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex);
        ready.swap(pending);
        // Cleared under the lock, so a Post that follows sets it again and is not missed.
        posted.store(false, std::memory_order_relaxed);
    }
    for (auto& continuation : ready) {
        continuation();
    }
    return static_cast<int>(ready.size());
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(mutex);
    return pending.empty();
}
