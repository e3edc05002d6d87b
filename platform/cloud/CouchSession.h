#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cloud/HttpClient.h"

// Sends a login's requests to a CouchDB server with a session cookie (`POST /_session`, then
// the `AuthSession` cookie) instead of the password on every request, which the server would
// check by hashing it each time. The session is made on the first request and again before it
// runs out, when the server refuses it (401) and when a refusal (403) comes from a server that
// no longer knows it (restarted with a new secret, where the cookie counts as no login). A
// server without sessions, or one (or a browser) that hands no cookie, gets the password with
// each request as before.
// Requests without a login go out as they are. The password never leaves the config.
class CouchSession {
public:
    explicit CouchSession(HttpClient& http);

    // As HttpClient::Send, signed with the session of config's login.
    void Send(HttpRequest request, const CloudConfig& config,
              std::function<void(HttpResponse)> done);
    // As HttpClient::Stream, signed with the session; a refused stream drops the session, so
    // that the next one makes a new one.
    std::shared_ptr<std::atomic<bool>> Stream(
        HttpRequest request, const CloudConfig& config,
        std::function<void(std::vector<std::string>& lines)> lines,
        std::function<void(HttpResponse)> done);

    // Made again after this long (both servers end a session after 10 minutes by default).
    static constexpr std::chrono::minutes RenewAfter{4};

    struct State;

private:
    HttpClient& http;
    std::shared_ptr<State> state;
};
