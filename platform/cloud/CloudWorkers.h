#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/cloud/HttpTransfer.h"

class MainThreadQueue;

// What a piece of background work may ask while it runs. Each step hands on to the next
// through a callback: on the desktop the callback runs at once on the worker, in the browser
// build on a later frame, so the page's one thread never waits for the network.
class WorkerContext {
public:
    virtual ~WorkerContext() = default;
    // Turns true when the workers are shutting down; requests end early then.
    virtual const std::atomic<bool>& Cancelled() const = 0;
    // Wait this long unless shut down first; false when shut down (desktop workers only).
    virtual bool Pause(int milliseconds) = 0;
    // Send the request; `then` gets the answer (never after the workers are gone).
    virtual void Send(const HttpRequest& request, const CloudConfig& config,
                      std::function<void(HttpResponse)> then) = 0;
    // Run `then` after about this long, or `stopped` when the workers shut down first.
    virtual void After(int milliseconds, std::function<void()> then,
                       std::function<void()> stopped) = 0;
    // End the work: its continuation runs on the main thread (a later frame), unless shut down.
    virtual void Finish(std::function<void()> continuation) = 0;
};

// Threads that run the cloud clients' network work off the main thread and hand each result
// to the main thread through the engine's continuation queue. Threads start with the first
// piece of work, so a run that never goes online starts none. Destroying the workers ends
// the work under way within a tenth of a second and drops its results. The browser build has
// no threads: work starts on the main thread and goes on frame by frame.
class CloudWorkers : private WorkerContext {
public:
    // Background work: it runs on a worker and gives the continuation to run on the main thread.
    using Work = std::function<std::function<void()>(WorkerContext&)>;
    // Background work in steps: it ends by calling WorkerContext::Finish exactly once.
    using Task = std::function<void(WorkerContext&)>;

    CloudWorkers(MainThreadQueue& mainThread, int threads);
    ~CloudWorkers() override;
    CloudWorkers(const CloudWorkers&) = delete;
    CloudWorkers& operator=(const CloudWorkers&) = delete;

    // Queue work; pieces run in the order queued, as many at once as there are threads.
    void Run(Work work);
    // Queue work in steps, as Run does.
    void Start(Task task);

private:
    const std::atomic<bool>& Cancelled() const override { return stopping; }
    bool Pause(int milliseconds) override;
    void Send(const HttpRequest& request, const CloudConfig& config,
              std::function<void(HttpResponse)> then) override;
    void After(int milliseconds, std::function<void()> then,
               std::function<void()> stopped) override;
    void Finish(std::function<void()> continuation) override;
    void Loop();

    MainThreadQueue& mainThread;
    const int threadCount;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> queue;
    std::vector<std::thread> threads;
    std::atomic<bool> stopping{false};
    // Shared with the browser build's pending steps, which check it before they run.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
