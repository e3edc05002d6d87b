/*
 * Runs cloud tasks away from the main thread and posts their continuations back to it. Start
 * queues a task and adds workers up to threadCount; each worker's Loop takes tasks in order and
 * passes this object as the context through which they send, wait and finish. One mutex guards the
 * queue, and one signal announces both new tasks and stopping. The browser build has no workers: a
 * task runs inside Start, and its requests and waits go on through callbacks.
 */
#include "platform/cloud/CloudWorkers.h"

#include <chrono>

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/MediaBackend.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

// At least one worker, as with none the queued tasks would never run.
CloudWorkers::CloudWorkers(MainThreadQueue& mainThread, int threads)
    : mainThread(mainThread), threadCount(threads > 0 ? threads : 1) {}

CloudWorkers::~CloudWorkers() {
    {
        // Set under the lock so that a worker about to sleep cannot miss the change and wait for
        // ever.
        std::lock_guard lock(mutex);
        stopping = true;
        *alive = false;
    }
    wake.notify_all();
    // Joined without the lock, which workers need in order to wake and see stopping. Tasks still
    // queued are dropped, but one already running is waited for.
    for (std::thread& thread : threads) {
        thread.join();
    }
}

// The work runs on a worker and returns what is left for the main thread; an empty function means
// nothing is.
void CloudWorkers::Run(Work work) {
    Start([work = std::move(work)](WorkerContext& context) { context.Finish(work(context)); });
}

void CloudWorkers::Start(Task task) {
#ifdef __EMSCRIPTEN__
    if (!stopping) {
        task(*this);
    }
    return;
#endif
    {
        std::lock_guard lock(mutex);
        if (stopping) {
            return;
        }
        queue.push_back(std::move(task));
        // Each of the first threadCount tasks adds a thread, even if an earlier one is idle. The
        // new thread waits for the mutex held here before it looks at the queue.
        if (threads.size() < static_cast<std::size_t>(threadCount)) {
            threads.emplace_back([this] { Loop(); });
        }
    }
    // All: a worker pausing between retries waits on the same signal.
    wake.notify_all();
}

bool CloudWorkers::Pause(int milliseconds) {
#ifdef __EMSCRIPTEN__
    // Waiting would hold the page's one thread; After waits over frames instead.
    (void)milliseconds;
    return !stopping;
#endif
    // True when the full time has passed, false when stopping cut it short. The signal for a new
    // task does not end the wait, because the condition looks only at stopping.
    std::unique_lock lock(mutex);
    return !wake.wait_for(lock, std::chrono::milliseconds(milliseconds),
                          [this] { return stopping.load(); });
}

void CloudWorkers::Send(const HttpRequest& request, const CloudConfig& config,
                        std::function<void(HttpResponse)> then) {
#ifdef __EMSCRIPTEN__
    // The task still gets an answer, one marked as cancelled.
    if (stopping) {
        HttpResponse cancelled;
        cancelled.error = "cancelled";
        then(std::move(cancelled));
        return;
    }
    HttpTransfer::Start(request, config, mainThread,
                        [alive = alive, then = std::move(then)](HttpResponse response) {
                            // An answer that arrives after the destructor has run is dropped
                            // without calling then.
                            if (*alive) {
                                then(std::move(response));
                            }
                        });
    return;
#endif
    // Holds this worker until the answer is there, then calls then on the same thread.
    then(HttpTransfer::Perform(request, config, stopping));
}

#ifdef __EMSCRIPTEN__
namespace {

// Checks once a frame whether the wait is over.
void AwaitTime(MainThreadQueue& mainThread, double until, std::shared_ptr<bool> alive,
               std::function<void()> then) {
    if (!*alive) {
        return;
    }
    if (emscripten_get_now() >= until) {
        then();
        return;
    }
    // Posts the next check instead of looping, so that the page's one thread is free between
    // checks.
    mainThread.Post([&mainThread, until, alive, then = std::move(then)]() mutable {
        AwaitTime(mainThread, until, std::move(alive), std::move(then));
    });
}

}  // namespace
#endif

// On a worker exactly one of the two functions runs, on that worker. In the browser stopped is
// called only if stopping was set beforehand; if the object goes during the wait, neither runs.
void CloudWorkers::After(int milliseconds, std::function<void()> then,
                         std::function<void()> stopped) {
#ifdef __EMSCRIPTEN__
    if (stopping) {
        stopped();
        return;
    }
    const double until = emscripten_get_now() + milliseconds;
    mainThread.Post([&queue = mainThread, until, alive = alive, then = std::move(then)]() mutable {
        AwaitTime(queue, until, std::move(alive), std::move(then));
    });
    (void)stopped;
    return;
#endif
    if (Pause(milliseconds)) {
        then();
    } else {
        stopped();
    }
}

// A continuation that is ready only after stopping began is dropped.
void CloudWorkers::Finish(std::function<void()> continuation) {
    if (continuation && !stopping) {
        mainThread.Post(std::move(continuation));
    }
}

void CloudWorkers::Loop() {
    for (;;) {
        Task task;
        {
            // The lock covers only taking the task, so others can be queued and taken while this
            // one runs.
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            // Checked before the queue, so stopping wins over tasks that are still waiting.
            if (stopping) {
                break;
            }
            task = std::move(queue.front());
            queue.pop_front();
        }
        task(*this);
    }
    // What the picture library kept for this thread (a download's check decodes the picture)
    // goes with it.
    if (MediaBackend* media = MediaBackend::IfLoaded()) {
        media->EndThread();
    }
}
