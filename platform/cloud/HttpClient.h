#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/cloud/HttpTransfer.h"

class MainThreadQueue;

// The one way the cloud clients send a request: in the background, its answer handed to the
// main thread on a later frame through the engine's continuation queue. On the desktop
// libcurl sends it on a worker thread (threads start with the first request, so a run that
// never goes online starts none); in the browser the page's own request sends it. Destroying
// the client ends the requests under way within a tenth of a second and drops every answer
// still to come.
class HttpClient {
public:
    // Work on an answer where it arrives, before the main thread sees it (checking and keeping
    // a download, decoding a picture): on the worker on the desktop, so that it costs no frame.
    using OnArrival = std::function<void(HttpResponse& answer)>;

    HttpClient(MainThreadQueue& mainThread, int threads);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Send a request; `done` gets the answer on the main thread. Requests are sent in the
    // order given, as many at once as there are threads.
    void Send(HttpRequest request, const CloudConfig& config,
              std::function<void(HttpResponse)> done, OnArrival onArrival = {});
    // Send a request whose answer is a stream of lines (a continuous feed): every batch of
    // whole lines that arrives goes to `lines` on the main thread (a line longer than the
    // request's maxBytes ends the stream as failed), and `done` gets the end, its body the
    // answer's when it was not a stream (an error status). Turning the returned flag true ends
    // the stream within a tenth of a second; nothing of it is handed over after that (the
    // request's own cancel flag, when it has one, is that flag). On the desktop a stream holds
    // one of the client's threads for as long as it runs.
    std::shared_ptr<std::atomic<bool>> Stream(
        HttpRequest request, const CloudConfig& config,
        std::function<void(std::vector<std::string>& lines)> lines,
        std::function<void(HttpResponse)> done);
    // Whether a streamed answer arrives as the server sends it. Not in the browser: a page
    // always accepts gzip, and a server that compresses (pouchdb-server does) holds a stream
    // back until its compressor fills, so a follower there asks again after each answer.
    static constexpr bool StreamsArriveLive() {
#ifdef __EMSCRIPTEN__
        return false;
#else
        return true;
#endif
    }
    // Run `then` on the main thread once about this long has passed.
    void After(int milliseconds, std::function<void()> then);

private:
    struct Job {
        HttpRequest request;
        CloudConfig config;
        std::function<void(HttpResponse)> done;
        OnArrival onArrival;
    };
    // Hand an answer to the main thread, unless the client is gone by then.
    void Answer(HttpResponse answer, const Job& job);
    void Loop();

    MainThreadQueue& mainThread;
    const int threadCount;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::vector<std::thread> threads;
    std::atomic<bool> stopping{false};
    // Read on the main thread by every continuation before it runs.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
