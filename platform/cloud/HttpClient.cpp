/*
 * Runs HTTP requests in the background and brings their answers back through the main thread's
 * queue. Send puts a job in a queue guarded by the mutex; a worker in Loop takes it, performs it
 * and passes it to Answer, which runs the arrival step and posts the final callback. Stream is
 * built on Send, with a byte callback that cuts the answer into lines. Posted work holds the
 * shared alive flag and checks it before running, so it may outlast the client. That flag is a
 * plain bool, so the client must be destroyed on the thread that runs the queue.
 */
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
    // The moment is a lower bound: the callback runs on the first look at or after it. The steady
    // clock keeps a change of the system time from moving it.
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
        // Set under the lock so that a worker cannot test its wait condition, miss this change and
        // then sleep through the notification.
        std::lock_guard lock(mutex);
        stopping = true;
        *alive = false;
    }
    wake.notify_all();
    // Joining waits for requests under way, which end early because they watch the stopping flag.
    // Jobs still queued are dropped and their callbacks never run.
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
        // A request sent during shutdown is dropped without a callback.
        if (stopping) {
            return;
        }
        queue.push_back(std::move(job));
        // One thread is added per request until the limit, even if another is idle: with a limit
        // of 3, the first three requests start threads and the fourth is only queued.
        if (threads.size() < static_cast<std::size_t>(threadCount)) {
            threads.emplace_back([this] { Loop(); });
        }
    }
    wake.notify_one();
}

std::shared_ptr<std::atomic<bool>> HttpClient::Stream(
    HttpRequest request, const CloudConfig& config,
    std::function<void(std::vector<std::string>& lines)> lines,
    std::function<void(HttpResponse)> done) {
    // The caller's own flag is reused when there is one, so turning either handle true stops the
    // same stream.
    auto cancel = request.cancel ? request.cancel : std::make_shared<std::atomic<bool>>(false);
    // Cut into lines where the bytes arrive; the part of a line not yet whole waits there.
    struct Splitter {
        std::string partial;
        bool tooLong = false;
    };
    auto splitter = std::make_shared<Splitter>();
    // Read now, because the request is moved away below.
    const std::size_t maxLine = request.maxBytes;
    request.cancel = cancel;
    // Shared so that each posted batch copies a pointer and not the caller's function, and state
    // inside that function lasts across batches.
    auto handOver =
        std::make_shared<std::function<void(std::vector<std::string>&)>>(std::move(lines));
    request.onBytes = [this, splitter, maxLine, cancel, handOver,
                       alive = alive](std::string_view bytes) {
        std::vector<std::string> whole;
        std::size_t start = 0;
        // Bytes arrive cut anywhere: "ab\ncd" gives the line "ab" and leaves "cd" waiting, then
        // "ef\n" completes it as "cdef".
        for (std::size_t end = bytes.find('\n'); end != std::string_view::npos;
             end = bytes.find('\n', start)) {
            splitter->partial.append(bytes.substr(start, end - start));
            whole.push_back(std::move(splitter->partial));
            // A moved-from string has no guaranteed content, so it is emptied before the next line
            // is gathered.
            splitter->partial.clear();
            start = end + 1;
        }
        splitter->partial.append(bytes.substr(start));
        // Bounds what an unfinished line may hold in memory. Raising the cancel flag also makes
        // the request itself stop.
        if (splitter->partial.size() > maxLine) {
            splitter->tooLong = true;
            *cancel = true;
        }
        if (whole.empty()) {
            return;
        }
        mainThread.Post([alive, cancel, handOver, whole = std::move(whole)]() mutable {
            // Looked at again when the batch runs, since the stream may have been cancelled after
            // it was posted.
            if (*alive && !*cancel) {
                (*handOver)(whole);
            }
        });
    };
    Send(std::move(request), config,
         [splitter, cancel, maxLine, done = std::move(done)](HttpResponse answer) {
             // Tested before the cancel flag, because an overlong line raises that flag too and
             // must still be reported. A cancel by the caller ends silently, without the final
             // callback.
             if (splitter->tooLong) {
                 answer = HttpResponse();
                 answer.error = "a line longer than " + std::to_string(maxLine) + " bytes";
             } else if (*cancel) {
                 return;
             }
             done(std::move(answer));
         });
    return cancel;
}

void HttpClient::After(int milliseconds, std::function<void()> then) {
    // The deadline is fixed at the call, so time spent waiting in the queue counts towards the
    // delay.
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(milliseconds);
    mainThread.Post([&queue = mainThread, until, alive = alive, then = std::move(then)]() mutable {
        AwaitTime(queue, until, std::move(alive), std::move(then));
    });
}

void HttpClient::Answer(HttpResponse answer, const Job& job) {
    // Runs on the calling thread, before the answer is posted, so whatever it changes in the
    // answer is what the final callback receives.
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
            // Tested before the queue is touched, so shutdown does not work through the jobs still
            // waiting.
            if (stopping) {
                break;
            }
            // The job is moved out under the lock, which is released before the transfer;
            // otherwise one slow request would block Send and the other workers.
            job = std::move(queue.front());
            queue.pop_front();
        }
        HttpResponse answer = HttpTransfer::Perform(job.request, job.config, stopping);
        // Looked at again after the transfer, so an answer that came in during shutdown starts no
        // arrival step.
        if (!stopping) {
            Answer(std::move(answer), job);
        }
    }
    // What the picture library kept for this thread (a download's check decodes the picture)
    // goes with it.
    SDL_TLSCleanup();
}
