/*
 * Signs a login's requests with a session cookie and makes or renews that session on demand. A
 * request passes through WithSession, which logs in when the cookie is missing or old, then
 * through Sign, and its answer may renew the cookie, drop it or cause one resend. The session
 * lives in a shared State that pending callbacks hold too, so it outlives the CouchSession while
 * requests are under way. State has no lock, so calls and callbacks have to come on one thread.
 */
#include "platform/cloud/CouchSession.h"

#include <nlohmann/json.hpp>

#include "platform/cloud/CloudUrl.h"

namespace {

using Clock = std::chrono::steady_clock;

// The AuthSession cookie an answer sets, or empty.
std::string SessionCookie(const HttpResponse& answer) {
    // Kept in lower case because the header's text is lowered before the comparison; the 12
    // characters include the equals sign.
    constexpr std::string_view name = "authsession=";
    for (const std::string& line : answer.headers) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::string field = line.substr(0, colon);
        // HTTP header names ignore case, so "Set-Cookie" and "set-cookie" must both match. The
        // cast to unsigned char matters because tolower is undefined for negative values.
        for (char& c : field) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (field != "set-cookie") {
            continue;
        }
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        std::string lower = value.substr(0, name.size());
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (lower == name) {
            // In "AuthSession=abc; Path=/" the semicolon is at 15, and 15 - 12 gives the 3
            // characters "abc". Without a semicolon npos - 12 is still huge, and substr stops at
            // the end of the text.
            value = value.substr(name.size(), value.find(';') - name.size());
            // An empty value, as a server sends to clear a cookie, does not count, and the search
            // goes on with the later headers.
            if (!value.empty()) {
                return value;
            }
        }
    }
    return {};
}

}  // namespace

struct CouchSession::State {
    // Not owned; it has to stay valid while requests are pending, since their callbacks send
    // through it.
    HttpClient* http = nullptr;
    // Whose session it is (a new login makes a new one).
    std::string user;
    std::string password;
    std::string cookie;
    // When the cookie was last set, by a login or by a renewal in an answer; RenewAfter counts
    // from here.
    Clock::time_point made;
    // The server gave no cookie: the password goes with each request.
    bool cookieless = false;
    // True from the login's POST until Finish, so that requests arriving meanwhile join `waiting`
    // instead of logging in too.
    bool loggingIn = false;
    // Requests waiting for the login under way: null to go on, else the answer that failed.
    std::vector<std::function<void(const HttpResponse*)>> waiting;
};

namespace {

using State = CouchSession::State;

// Ends the login and releases the requests that waited for it, in the order they came. A failure
// is handed to all of them, and the pointer is good only during the call.
void Finish(const std::shared_ptr<State>& state, const HttpResponse* failure) {
    state->loggingIn = false;
    // The list is taken out and the flag cleared before the callbacks run, because a callback may
    // send again, which can start a new login and add to `waiting` while this loop runs.
    auto waiting = std::move(state->waiting);
    state->waiting.clear();
    for (auto& then : waiting) {
        then(failure);
    }
}

// Runs `then` once the login has a session (or turned out to need none).
void WithSession(const std::shared_ptr<State>& state, const CloudConfig& config,
                 std::function<void(const HttpResponse*)> then) {
    // A changed user or password makes the old cookie worthless, and the new login may get a
    // cookie where the old one got none.
    if (state->user != config.user || state->password != config.password) {
        state->user = config.user;
        state->password = config.password;
        state->cookie.clear();
        state->cookieless = false;
    }
    // With RenewAfter at 4 minutes, a cookie made 3:59 ago is used again and one made 4:00 ago
    // leads to a new login.
    const bool fresh =
        !state->cookie.empty() && Clock::now() - state->made < CouchSession::RenewAfter;
    if (state->cookieless || fresh) {
        then(nullptr);
        return;
    }
    // The request is queued before the flag is checked, so the one that starts the login waits
    // like the rest: three requests at once cause one POST and three callbacks.
    state->waiting.push_back(std::move(then));
    if (state->loggingIn) {
        return;
    }
    state->loggingIn = true;
    const nlohmann::json body = {{"name", config.user}, {"password", config.password}};
    HttpRequest login{"POST",
                      CloudUrl::Join(config.backendUrl, "_session"),
                      {"Content-Type: application/json", "Accept: application/json"},
                      body.dump(),
                      config.maxAnswerBytes};
    // The name and password travel in the body, so the config sent along carries no login of its
    // own.
    CloudConfig anonymous = config;
    anonymous.user.clear();
    anonymous.password.clear();
    // Copied because state->user may change before the answer comes; the comparison in the
    // callback depends on it.
    const std::string user = config.user;
    state->http->Send(std::move(login), anonymous, [state, user](HttpResponse answer) {
        if (user != state->user) {
            // The cookie just made belongs to the earlier user and is not kept. With no cookie
            // stored, Sign lets the waiting requests go with the password of their own config.
            Finish(state, nullptr);  // another login came meanwhile: its requests go on
            return;
        }
        // A server without sessions (no such address, or not that method) takes the password.
        const bool noSessions = answer.answered && (answer.status == 400 || answer.status == 404 ||
                                                    answer.status == 405);
        if (!answer.Ok() && !noSessions) {
            // Nothing is stored on failure, so the next request after this tries the login again.
            Finish(state, &answer);
            return;
        }
        state->cookie = noSessions ? std::string() : SessionCookie(answer);
        // Also true when the login succeeded but no cookie could be read from the answer.
        // WithSession then skips the login until the user or password changes.
        state->cookieless = state->cookie.empty();
        state->made = Clock::now();
        Finish(state, nullptr);
    });
}

// The request with the session's cookie, or the login's password when there is none; the
// config it goes with.
CloudConfig Sign(const std::shared_ptr<State>& state, HttpRequest& request,
                 const CloudConfig& config) {
    if (state->cookieless || state->cookie.empty()) {
        return config;
    }
    // Cookie and password exclude each other: the header goes on the request, and the returned
    // copy of the config has its login blanked.
    request.headers.push_back("Cookie: AuthSession=" + state->cookie);
    CloudConfig signedConfig = config;
    signedConfig.user.clear();
    signedConfig.password.clear();
    return signedConfig;
}

// Keeps the renewed cookie an answer brings.
void Take(const std::shared_ptr<State>& state, const HttpResponse& answer,
          const std::string& user) {
    // An answer to an earlier user's request must not replace the present user's cookie.
    if (user != state->user) {
        return;
    }
    const std::string cookie = SessionCookie(answer);
    if (!cookie.empty()) {
        state->cookie = cookie;
        state->made = Clock::now();
    }
}

// Forgets a refused cookie only if it is still the current one. When two requests under cookie A
// are refused and the first has already led to cookie B, the second must not throw B away.
void Drop(const std::shared_ptr<State>& state, const std::string& cookie) {
    if (state->cookie == cookie) {
        state->cookie.clear();
    }
}

// Declared ahead because CheckRefusal and SendSigned call each other. `retried` is true on the
// second sending and stops a third.
void SendSigned(const std::shared_ptr<State>& state, HttpRequest request, const CloudConfig& config,
                bool retried, std::function<void(HttpResponse)> done);

// A refusal (403) under a cookie: whether the server still knows the session, asked once.
void CheckRefusal(const std::shared_ptr<State>& state, HttpRequest request,
                  const CloudConfig& config, const std::string& cookie, HttpResponse refusal,
                  std::function<void(HttpResponse)> done) {
    HttpRequest ask{"GET",
                    CloudUrl::Join(config.backendUrl, "_session"),
                    {"Accept: application/json", "Cookie: AuthSession=" + cookie},
                    {},
                    config.maxAnswerBytes};
    CloudConfig anonymous = config;
    anonymous.user.clear();
    anonymous.password.clear();
    state->http->Send(
        std::move(ask), anonymous,
        [state, request = std::move(request), config, cookie, refusal = std::move(refusal),
         done = std::move(done)](HttpResponse answer) mutable {
            const nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
            // A server that has forgotten the session still answers 200 but names no user, so the
            // status alone does not tell; the name must equal the login's.
            const bool known = answer.Ok() && body.is_object() && body.contains("userCtx") &&
                               body["userCtx"].is_object() &&
                               body["userCtx"].value("name", nlohmann::json()) == config.user;
            // If the question itself fails, nothing is known about the session, and the first
            // refusal goes back to the caller with the cookie kept.
            if (known || !answer.Ok()) {
                done(std::move(refusal));  // a refusal of the write itself
                return;
            }
            Drop(state, cookie);
            SendSigned(state, std::move(request), config, true, std::move(done));
        });
}

void SendSigned(const std::shared_ptr<State>& state, HttpRequest request, const CloudConfig& config,
                bool retried, std::function<void(HttpResponse)> done) {
    WithSession(
        state, config,
        [state, request = std::move(request), config, retried,
         done = std::move(done)](const HttpResponse* failure) mutable {
            if (failure) {
                done(*failure);
                return;
            }
            // A copy is signed and the unsigned request kept, so a resend does not carry the old
            // Cookie header beside the new one.
            HttpRequest signedRequest = request;
            const CloudConfig signedConfig = Sign(state, signedRequest, config);
            // Remembers which cookie this request went out with, since state->cookie may be
            // replaced before the answer arrives.
            const std::string cookie = state->cookie;
            state->http->Send(
                std::move(signedRequest), signedConfig,
                [state, request = std::move(request), config, retried, cookie,
                 done = std::move(done)](HttpResponse answer) mutable {
                    // Runs before the status checks: if a refusal brings a new cookie, the Drop
                    // below compares against the old one and leaves the new one in place.
                    Take(state, answer, config.user);
                    const bool underCookie = !cookie.empty();
                    // A 401 under a cookie means the session ended, so the request goes once more
                    // after a new login. A second 401, or one that came with the password, goes to
                    // `done`.
                    if (underCookie && !retried && answer.answered && answer.status == 401) {
                        Drop(state, cookie);
                        SendSigned(state, std::move(request), config, true, std::move(done));
                        return;
                    }
                    if (underCookie && !retried && answer.answered && answer.status == 403) {
                        CheckRefusal(state, std::move(request), config, cookie, std::move(answer),
                                     std::move(done));
                        return;
                    }
                    done(std::move(answer));
                });
        });
}

}  // namespace

CouchSession::CouchSession(HttpClient& http) : http(http), state(std::make_shared<State>()) {
    state->http = &http;
}

void CouchSession::Send(HttpRequest request, const CloudConfig& config,
                        std::function<void(HttpResponse)> done) {
    if (config.user.empty()) {
        http.Send(std::move(request), config, std::move(done));
        return;
    }
    SendSigned(state, std::move(request), config, false, std::move(done));
}

std::shared_ptr<std::atomic<bool>> CouchSession::Stream(
    HttpRequest request, const CloudConfig& config,
    std::function<void(std::vector<std::string>& lines)> lines,
    std::function<void(HttpResponse)> done) {
    // The caller needs a flag to cancel with even while the login is under way and no stream
    // exists yet. It is copied out before the request is moved away.
    if (!request.cancel) {
        request.cancel = std::make_shared<std::atomic<bool>>(false);
    }
    auto cancel = request.cancel;
    if (config.user.empty()) {
        return http.Stream(std::move(request), config, std::move(lines), std::move(done));
    }
    WithSession(state, config,
                [state = state, request = std::move(request), config, lines = std::move(lines),
                 done = std::move(done)](const HttpResponse* failure) mutable {
                    // Cancelled while waiting for the login: the stream is not opened and `done`
                    // is not called.
                    if (*request.cancel) {
                        return;
                    }
                    if (failure) {
                        done(*failure);
                        return;
                    }
                    const CloudConfig signedConfig = Sign(state, request, config);
                    const std::string cookie = state->cookie;
                    state->http->Stream(
                        std::move(request), signedConfig, std::move(lines),
                        [state, cookie, done = std::move(done)](HttpResponse answer) {
                            if (answer.answered && (answer.status == 401 || answer.status == 403)) {
                                Drop(state, cookie);
                            }
                            done(std::move(answer));
                        });
                });
    return cancel;
}
