#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cloud/CloudConfig.h"

class MainThreadQueue;

// One HTTP request as the cloud clients send it.
struct HttpRequest {
    // "GET", "PUT", ...
    std::string method = "GET";
    // Full address (checked by CloudConfig::CheckUrl).
    std::string url;
    // Extra header lines ("Content-Type: application/json").
    std::vector<std::string> headers;
    // Body sent with PUT or POST.
    std::string body;
    // Largest answer kept; a longer one ends the request as failed.
    std::size_t maxBytes = 0;
    // A streamed answer (a continuous feed): the bytes of a 2xx answer go here as they arrive,
    // on the worker (the main thread in the browser), instead of into the body; maxBytes does
    // not bound them. Any other answer is kept whole as usual.
    std::function<void(std::string_view bytes)> onBytes = {};
    // Turned true, it ends the request early as cancelled (a stream that is no longer read).
    std::shared_ptr<std::atomic<bool>> cancel = {};
};

// What came back: whether an answer arrived at all, its status and body, or why it failed.
struct HttpResponse {
    // An HTTP answer arrived in full.
    bool answered = false;
    // Its status code.
    long status = 0;
    // Its body.
    std::string body;
    // Its header lines ("Set-Cookie: ..."), without the status line (none in the browser).
    std::vector<std::string> headers;
    // Why the request failed (no address or secret in it).
    std::string error;

    // An answer with a 2xx status.
    bool Ok() const { return answered && status >= 200 && status < 300; }
    // A line for the log: the error, or the status when one came.
    std::string Describe() const;
};

// Sends one request on the calling thread (never the main thread) with libcurl, which the
// first request loads (a run that never goes online does not load it at all): connect,
// stall and total timeouts from the config (a total of 0: none), its login, certificate and
// host name checks for HTTPS, no redirects, and a size cap. Ends early, as failed, once
// `cancel` (or the request's own) turns true. Each thread keeps its connections open between
// its requests, so a client's requests to one server do not each cost a new connection.
class HttpTransfer {
public:
    // Call once on the main thread before any request.
    static void Initialise();
    // Send the request and wait for it (the desktop build; the browser build never waits).
    static HttpResponse Perform(const HttpRequest& request, const CloudConfig& config,
                                const std::atomic<bool>& cancel);
#ifdef __EMSCRIPTEN__
    // Browser build: start the request and return at once; `done` gets the answer on a later
    // frame through `mainThread`. Stall and total timeouts abort it; a redirect is a failure.
    static void Start(const HttpRequest& request, const CloudConfig& config,
                      MainThreadQueue& mainThread, std::function<void(HttpResponse)> done);
#endif
};
