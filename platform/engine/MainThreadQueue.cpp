#include "platform/engine/MainThreadQueue.h"

void MainThreadQueue::Post(std::function<void()> continuation) {
    std::lock_guard lock(mutex);
    pending.push_back(std::move(continuation));
}

int MainThreadQueue::Drain() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex);
        ready.swap(pending);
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
