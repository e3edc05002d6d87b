#include "platform/cloud/HttpClient.h"

#include <SDL.h>

#include <chrono>

#include "platform/engine/MainThreadQueue.h"

namespace {

using Clock = std::chrono::steady_clock;

// Looks once a frame whether the moment has come.
void AwaitTime(MainThreadQueue& mainThread, Clock::time_point until, std::shared_ptr<bool> alive,
               std::function<void()> then) {
    if (!*alive) {
        return;
    }
    if (Clock::now() >= until) {
        then();
        return;
    }
    mainThread.Post([&mainThread, until, alive, then = std::move(then)]() mutable {
        AwaitTime(mainThread, until, std::move(alive), std::move(then));
    });
}

}  // namespace

HttpClient::HttpClient(MainThreadQueue& mainThread, int threads)
    : mainThread(mainThread), threadCount(threads > 0 ? threads : 1) {}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        *alive = false;
    }
    wake.notify_all();
    for (std::thread& thread : threads) {
        thread.join();
    }
}

void HttpClient::Send(HttpRequest request, const CloudConfig& config,
                      std::function<void(HttpResponse)> done, OnArrival onArrival) {
    Job job{std::move(request), config, std::move(done), std::move(onArrival)};
#ifdef __EMSCRIPTEN__
    // The page's request never waits: its answer comes on a later frame, on the main thread.
    HttpTransfer::Start(job.request, job.config, mainThread,
                        [this, alive = alive, job](HttpResponse answer) mutable {
                            if (*alive) {
                                Answer(std::move(answer), job);
                            }
                        });
    return;
#endif
    {
        std::lock_guard lock(mutex);
        if (stopping) {
            return;
        }
        queue.push_back(std::move(job));
        if (threads.size() < static_cast<std::size_t>(threadCount)) {
            threads.emplace_back([this] { Loop(); });
        }
    }
    wake.notify_one();
}

void HttpClient::After(int milliseconds, std::function<void()> then) {
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(milliseconds);
    mainThread.Post([&queue = mainThread, until, alive = alive, then = std::move(then)]() mutable {
        AwaitTime(queue, until, std::move(alive), std::move(then));
    });
}

void HttpClient::Answer(HttpResponse answer, const Job& job) {
    if (job.onArrival) {
        job.onArrival(answer);
    }
    mainThread.Post([alive = alive, done = job.done, answer = std::move(answer)]() mutable {
        if (*alive) {
            done(std::move(answer));
        }
    });
}

void HttpClient::Loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) {
                break;
            }
            job = std::move(queue.front());
            queue.pop_front();
        }
        HttpResponse answer = HttpTransfer::Perform(job.request, job.config, stopping);
        if (!stopping) {
            Answer(std::move(answer), job);
        }
    }
    // What the picture library kept for this thread (a download's check decodes the picture)
    // goes with it.
    SDL_TLSCleanup();
}
