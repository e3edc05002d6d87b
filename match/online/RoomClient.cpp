#include "match/online/RoomClient.h"

#include "platform/cloud/CloudUrl.h"
#include "platform/cloud/HttpClient.h"

using nlohmann::json;

namespace room {

namespace {

// The server ends a quiet poll after this long (and sends a heartbeat line meanwhile), well
// inside the request's own stall and total limits.
constexpr int PollTimeoutMs = 20000;
constexpr int HeartbeatMs = 4000;

WriteResult ResultOf(const HttpResponse& answer) {
    WriteResult result;
    result.ok = answer.Ok();
    result.conflict = answer.answered && answer.status == 409;
    result.refused = answer.answered && (answer.status == 401 || answer.status == 403);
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
    std::function<void(const std::vector<json>&)> documents;
    std::function<void(const std::string&)> trouble;
};

RoomClient::RoomClient(CloudConfig config, HttpClient& http)
    : config(std::move(config)), http(http) {}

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
    http.Send(std::move(request), login,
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
    http.Send(std::move(request), config, [done = std::move(done)](HttpResponse answer) {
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
                        std::function<void(const std::string&)> trouble) {
    Stop();
    feed = std::make_shared<Feed>();
    feed->code = code;
    feed->documents = std::move(documents);
    feed->trouble = std::move(trouble);
    Poll(feed);
}

void RoomClient::Stop() {
    if (feed) {
        feed->stopped = true;
        feed.reset();
    }
}

void RoomClient::Poll(std::shared_ptr<Feed> following) {
    // The room's documents by a selector, which the server matches without running any
    // script of ours. CouchDB reads it from the body; pouchdb-server from the address.
    const json selector = {{"room", following->code}};
    const std::string path = RoomDatabase(following->code) +
                             "/_changes?feed=longpoll&include_docs=true&filter=_selector" +
                             "&selector=" + CloudUrl::Escape(selector.dump()) +
                             "&since=" + CloudUrl::Escape(following->since) +
                             "&timeout=" + std::to_string(PollTimeoutMs) +
                             "&heartbeat=" + std::to_string(HeartbeatMs);
    CloudConfig polling = config;
    polling.totalTimeoutMs = PollTimeoutMs + 10000;
    HttpRequest request{"POST",
                        Url(path),
                        {"Content-Type: application/json", "Accept: application/json"},
                        json{{"selector", selector}}.dump(),
                        config.maxAnswerBytes};
    http.Send(std::move(request), polling, [this, following](HttpResponse answer) {
        if (following->stopped) {
            return;
        }
        const json body = answer.Ok() ? json::parse(answer.body, nullptr, false) : json();
        if (!body.is_object() || !body.contains("results") || !body["results"].is_array()) {
            // A long poll cut by its own time limit or a lost connection: try again shortly,
            // and say so once the back end stays away.
            if (++following->failures == FailedPollsForTrouble && following->trouble) {
                following->trouble(answer.Ok() ? "the back end sent no changes"
                                               : answer.Describe());
            }
            http.After(following->failures > 1 ? 1000 : 100, [this, following] {
                if (!following->stopped) {
                    Poll(following);
                }
            });
            return;
        }
        if (following->failures >= FailedPollsForTrouble && following->trouble) {
            following->trouble("");
        }
        following->failures = 0;
        std::vector<json> documents;
        for (const json& change : body["results"]) {
            if (change.is_object() && change.contains("doc") && change["doc"].is_object()) {
                documents.push_back(change["doc"]);
            }
        }
        if (body.contains("last_seq")) {
            following->since = body["last_seq"].is_string() ? body["last_seq"].get<std::string>()
                                                            : body["last_seq"].dump();
        }
        if (!documents.empty()) {
            following->documents(documents);
        }
        if (!following->stopped) {
            Poll(following);
        }
    });
}

}  // namespace room
