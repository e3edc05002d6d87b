#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class MainThreadQueue;

// What a piece of background work may ask while it runs.
class WorkerContext {
public:
    virtual ~WorkerContext() = default;
    // Turns true when the workers are shutting down; requests end early then.
    virtual const std::atomic<bool>& Cancelled() const = 0;
    // Wait this long unless shut down first; false when shut down.
    virtual bool Pause(int milliseconds) = 0;
};

// Threads that run the cloud clients' network work off the main thread and hand each result
// to the main thread through the engine's continuation queue. Threads start with the first
// piece of work, so a run that never goes online starts none. Destroying the workers ends
// the work under way within a tenth of a second and drops its results.
class CloudWorkers : private WorkerContext {
public:
    // Background work: it runs on a worker and gives the continuation to run on the main thread.
    using Work = std::function<std::function<void()>(WorkerContext&)>;

    CloudWorkers(MainThreadQueue& mainThread, int threads);
    ~CloudWorkers() override;
    CloudWorkers(const CloudWorkers&) = delete;
    CloudWorkers& operator=(const CloudWorkers&) = delete;

    // Queue work; pieces run in the order queued, as many at once as there are threads.
    void Run(Work work);

private:
    const std::atomic<bool>& Cancelled() const override { return stopping; }
    bool Pause(int milliseconds) override;
    void Loop();

    MainThreadQueue& mainThread;
    const int threadCount;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Work> queue;
    std::vector<std::thread> threads;
    std::atomic<bool> stopping{false};
};
