#include "platform/cloud/CloudWorkers.h"

#include <chrono>

#include "platform/engine/MainThreadQueue.h"

CloudWorkers::CloudWorkers(MainThreadQueue& mainThread, int threads)
    : mainThread(mainThread), threadCount(threads > 0 ? threads : 1) {}

CloudWorkers::~CloudWorkers() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads) {
        thread.join();
    }
}

void CloudWorkers::Run(Work work) {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the work runs here, its continuation on a later frame.
    if (!stopping) {
        if (std::function<void()> continuation = work(*this)) {
            mainThread.Post(std::move(continuation));
        }
    }
    return;
#endif
    {
        std::lock_guard lock(mutex);
        if (stopping) {
            return;
        }
        queue.push_back(std::move(work));
        if (threads.size() < static_cast<std::size_t>(threadCount)) {
            threads.emplace_back([this] { Loop(); });
        }
    }
    // All: a worker pausing between retries waits on the same signal.
    wake.notify_all();
}

bool CloudWorkers::Pause(int milliseconds) {
#ifdef __EMSCRIPTEN__
    // Waiting would hold the page's one thread; a retry follows at once.
    (void)milliseconds;
    return !stopping;
#endif
    std::unique_lock lock(mutex);
    return !wake.wait_for(lock, std::chrono::milliseconds(milliseconds),
                          [this] { return stopping.load(); });
}

void CloudWorkers::Loop() {
    for (;;) {
        Work work;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) {
                return;
            }
            work = std::move(queue.front());
            queue.pop_front();
        }
        std::function<void()> continuation = work(*this);
        if (continuation && !stopping) {
            mainThread.Post(std::move(continuation));
        }
    }
}
