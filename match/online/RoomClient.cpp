#include "match/online/RoomClient.h"

#include <atomic>

#include "platform/cloud/CloudUrl.h"
#include "platform/cloud/HttpClient.h"

using nlohmann::json;

namespace room {

namespace {

// The server sends an empty line this often on a quiet feed; a feed silent for three of them
// is taken for lost and renewed. Each is a write of the server's to every device online, so
// not too often.
constexpr int HeartbeatMs = 10000;
// A feed is renewed from where it was after this long, so that no connection lives forever.
constexpr int FeedRenewMs = 10 * 60 * 1000;
// Where feeds do not arrive live, a long poll ends after this long without a change.
constexpr int PollTimeoutMs = 20000;

WriteResult ResultOf(const HttpResponse& answer) {
    WriteResult result;
    result.ok = answer.Ok();
    result.conflict = answer.answered && answer.status == 409;
    result.refused = answer.answered && (answer.status == 401 || answer.status == 403);
    result.missing = answer.answered && answer.status == 404;
    if (!result.ok) {
        result.error = answer.Describe();
        const json body = json::parse(answer.body, nullptr, false);
        if (body.is_object() && body.contains("reason") && body["reason"].is_string()) {
            result.error += ": " + body["reason"].get<std::string>();
        }
    }
    return result;
}

}  // namespace

struct RoomClient::Feed {
    std::string code;
    std::string since = "0";
    int failures = 0;
    bool stopped = false;
    // A line (a change or a heartbeat) came on the feed's current request.
    bool heard = false;
    bool longPolls = false;
    std::shared_ptr<std::atomic<bool>> cancel;
    std::function<void(const std::vector<json>&)> documents;
    std::function<void(const std::string&)> trouble;
    std::function<void(const std::string&)> gone;
};

RoomClient::RoomClient(CloudConfig config, HttpClient& http)
    : config(std::move(config)), http(http), session(http) {}

RoomClient::~RoomClient() {
    Stop();
}

std::string RoomClient::Url(const std::string& path) const {
    return CloudUrl::Join(config.backendUrl, path);
}

void RoomClient::Put(const std::string& path, const json& body, const CloudConfig& login,
                     std::function<void(WriteResult)> done) {
    HttpRequest request{"PUT",
                        Url(path),
                        {"Content-Type: application/json", "Accept: application/json"},
                        body.dump(),
                        config.maxAnswerBytes};
    session.Send(std::move(request), login,
                 [done = std::move(done)](HttpResponse answer) { done(ResultOf(answer)); });
}

void RoomClient::MakeLogin(const std::string& user, const std::string& password,
                           std::function<void(WriteResult)> done) {
    CloudConfig anonymous = config;
    anonymous.user.clear();
    anonymous.password.clear();
    const json body = {{"_id", "org.couchdb.user:" + user},
                       {"name", user},
                       {"password", password},
                       {"roles", json::array()},
                       {"type", "user"}};
    Put("_users/" + CloudUrl::Escape("org.couchdb.user:" + user), body, anonymous, std::move(done));
}

void RoomClient::ReadRoom(const std::string& code, std::function<void(RoomRead)> done) {
    HttpRequest request{"GET",
                        Url(RoomDatabase(code) + "/" + CloudUrl::Escape(RoomId(code))),
                        {"Accept: application/json"},
                        {},
                        config.maxAnswerBytes};
    session.Send(std::move(request), config, [done = std::move(done)](HttpResponse answer) {
        RoomRead read;
        if (answer.answered && answer.status == 404) {
            read.ok = true;
            done(std::move(read));
            return;
        }
        if (!answer.Ok()) {
            read.error = answer.Describe();
            done(std::move(read));
            return;
        }
        const json body = json::parse(answer.body, nullptr, false);
        Room room;
        if (!FromDocument(body, room, &read.error)) {
            done(std::move(read));
            return;
        }
        read.ok = true;
        read.room = std::move(room);
        read.revision = body.value("_rev", "");
        done(std::move(read));
    });
}

void RoomClient::WriteRoom(const Room& room, const std::string& revision,
                           std::function<void(WriteResult)> done) {
    json body = ToDocument(room);
    if (!revision.empty()) {
        body["_rev"] = revision;
    }
    Put(RoomDatabase(room.code) + "/" + CloudUrl::Escape(RoomId(room.code)), body, config,
        std::move(done));
}

void RoomClient::Write(const json& document, std::function<void(WriteResult)> done) {
    json body = document;
    body.erase("_rev");
    Put(RoomDatabase(document.value("room", "")) + "/" +
            CloudUrl::Escape(document.value("_id", "")),
        body, config, std::move(done));
}

void RoomClient::Follow(const std::string& code,
                        std::function<void(const std::vector<json>&)> documents,
                        std::function<void(const std::string&)> trouble,
                        std::function<void(const std::string&)> gone) {
    Stop();
    feed = std::make_shared<Feed>();
    feed->code = code;
    feed->documents = std::move(documents);
    feed->trouble = std::move(trouble);
    feed->gone = std::move(gone);
    feed->longPolls = longPolls;
    Next(feed);
}

void RoomClient::Stop() {
    if (feed) {
        feed->stopped = true;
        if (feed->cancel) {
            *feed->cancel = true;
        }
        feed.reset();
    }
}

std::pair<HttpRequest, CloudConfig> RoomClient::ChangesRequest(const Feed& following,
                                                               const std::string& kind) const {
    // The room's documents by a selector, which the server matches without running any
    // script of ours. CouchDB reads it from the body; pouchdb-server from the address. The
    // room document is named by its id too, so that its deletion (a stub without `room`)
    // comes on the feed.
    const json selector = {
        {"$or", json::array({{{"room", following.code}}, {{"_id", RoomId(following.code)}}})}};
    std::string path =
        RoomDatabase(following.code) + "/_changes?feed=" + kind +
        "&include_docs=true&filter=_selector" + "&selector=" + CloudUrl::Escape(selector.dump()) +
        "&since=" + CloudUrl::Escape(following.since) + "&heartbeat=" + std::to_string(HeartbeatMs);
    CloudConfig limits = config;
    if (kind == "longpoll") {
        path += "&timeout=" + std::to_string(PollTimeoutMs);
        limits.totalTimeoutMs = PollTimeoutMs + 10000;
    } else {
        limits.totalTimeoutMs = FeedRenewMs;
    }
    limits.stallTimeoutMs = 3 * HeartbeatMs;
    HttpRequest request{"POST",
                        Url(path),
                        {"Content-Type: application/json", "Accept: application/json"},
                        json{{"selector", selector}}.dump(),
                        config.maxAnswerBytes};
    return {std::move(request), std::move(limits)};
}

void RoomClient::Listen(std::shared_ptr<Feed> following) {
    // One request for the whole feed: the server streams a line for every change (an empty
    // one as a heartbeat), so a change costs the server no new request from each device.
    auto [request, limits] = ChangesRequest(*following, "continuous");
    following->heard = false;
    following->cancel = session.Stream(
        std::move(request), limits,
        [this, following](std::vector<std::string>& lines) { Hear(*following, lines); },
        [this, following](HttpResponse answer) {
            if (following->stopped) {
                return;
            }
            // A feed that ran (its heartbeats came) and then ended, by its own time limit or
            // a lost connection, goes on at once from where it was; one that never ran counts
            // as a failure.
            if (following->heard) {
                Listen(following);
            } else {
                Failed(following, answer);
            }
        });
}

void RoomClient::Poll(std::shared_ptr<Feed> following) {
    auto [request, limits] = ChangesRequest(*following, "longpoll");
    session.Send(std::move(request), limits, [this, following](HttpResponse answer) {
        if (following->stopped) {
            return;
        }
        const json body = answer.Ok() ? json::parse(answer.body, nullptr, false) : json();
        if (!body.is_object() || !body.contains("results") || !body["results"].is_array()) {
            Failed(following, answer);  // cut by its own time limit or a lost connection
            return;
        }
        std::vector<std::string> lines;
        for (const json& change : body["results"]) {
            lines.push_back(change.dump());
        }
        if (body.contains("last_seq")) {
            lines.push_back(json{{"last_seq", body["last_seq"]}}.dump());
        }
        Heard(*following);
        Hear(*following, lines);
        if (!following->stopped) {
            Poll(following);
        }
    });
}

void RoomClient::Next(std::shared_ptr<Feed> following) {
    if (following->longPolls) {
        Poll(std::move(following));
    } else {
        Listen(std::move(following));
    }
}

void RoomClient::Failed(std::shared_ptr<Feed> following, const HttpResponse& answer) {
    if (answer.answered && answer.status == 404) {
        Gone(*following, "its database answers " + answer.Describe());
        return;
    }
    // Tried again shortly, and told once the back end stays away.
    if (++following->failures == FailedPollsForTrouble && following->trouble) {
        following->trouble(answer.Ok() ? "the back end sent no changes" : answer.Describe());
    }
    http.After(following->failures > 1 ? 1000 : 100, [this, following] {
        if (!following->stopped) {
            Next(following);
        }
    });
}

void RoomClient::Hear(Feed& following, const std::vector<std::string>& lines) {
    if (following.stopped) {
        return;
    }
    std::vector<json> documents;
    for (const std::string& line : lines) {
        const json change = json::parse(line, nullptr, false);
        if (!change.is_object()) {
            if (line.empty() && !following.heard) {
                Heard(following);  // the first heartbeat: the feed runs
            }
            continue;
        }
        if (change.value("deleted", false) && change.value("id", "") == RoomId(following.code)) {
            if (!documents.empty()) {
                following.documents(documents);
            }
            Gone(following, "its room document was deleted");
            return;
        }
        if (change.contains("doc") && change["doc"].is_object()) {
            documents.push_back(change["doc"]);
        }
        for (const char* key : {"seq", "last_seq"}) {
            if (change.contains(key)) {
                following.since =
                    change[key].is_string() ? change[key].get<std::string>() : change[key].dump();
            }
        }
        Heard(following);
    }
    if (!documents.empty()) {
        following.documents(documents);
    }
}

void RoomClient::Gone(Feed& following, const std::string& why) {
    following.stopped = true;
    if (following.cancel) {
        *following.cancel = true;
    }
    if (following.gone) {
        following.gone(why);
    }
}

void RoomClient::Heard(Feed& following) {
    following.heard = true;
    if (following.failures >= FailedPollsForTrouble && following.trouble) {
        following.trouble("");
    }
    following.failures = 0;
}

}  // namespace room
