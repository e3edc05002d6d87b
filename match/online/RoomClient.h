#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/room/RoomDocuments.h"
#include "platform/cloud/CloudConfig.h"
#include "platform/cloud/CouchSession.h"

namespace room {

// How a write of a document ended.
struct WriteResult {
    bool ok = false;
    // Another device wrote that id first (409): read what happened and go on from it.
    bool conflict = false;
    // The server refused it (403 from the room checks, 401 a login refused).
    bool refused = false;
    // The room's database is not there (404): the room is gone.
    bool missing = false;
    std::string error;
};

// A room as read, with the revision a change of it must name.
struct RoomRead {
    bool ok = false;
    std::optional<Room> room;
    std::string revision;
    std::string error;
};

// The room protocol's requests to a CouchDB back end, on the game's HTTP client, signed with a
// session of the device's login (CouchSession): each answer on the main thread. Documents go to the
// room's database (RoomDatabase); a device follows its room through `_changes` (the continuous
// feed, by a selector of its room, one request that the server streams every change on) from where
// it last read.
class RoomClient {
public:
    // config carries the device's own login.
    RoomClient(CloudConfig config, HttpClient& http);
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    // Write from now on with this login.
    void SetLogin(const std::string& user, const std::string& password) {
        config.user = user;
        config.password = password;
    }
    // Make a login on the server (a user in _users); a login that exists already is a
    // conflict.
    void MakeLogin(const std::string& user, const std::string& password,
                   std::function<void(WriteResult)> done);
    void ReadRoom(const std::string& code, std::function<void(RoomRead)> done);
    // Write the room (a new one without a revision).
    void WriteRoom(const Room& room, const std::string& revision,
                   std::function<void(WriteResult)> done);
    // Write a new document of the room (an action or a reveal); never overwrites.
    void Write(const nlohmann::json& document, std::function<void(WriteResult)> done);
    // Follow the room's documents from the start: every batch that arrives goes to
    // `documents`; `trouble` hears once when the back end has not answered for a while
    // (the feed keeps trying) and `trouble("")` when it answers again; `gone` hears once, with
    // the reason, when the room's document was deleted or its database answers 404 (the feed
    // then stops).
    void Follow(const std::string& code,
                std::function<void(const std::vector<nlohmann::json>&)> documents,
                std::function<void(const std::string&)> trouble,
                std::function<void(const std::string&)> gone = {});
    // Stop following (answers still under way are dropped).
    void Stop();
    // Follow by long polls even where streams arrive live (behind a proxy that holds a stream
    // back); from the next Follow on.
    void UseLongPolls(bool on) { longPolls = on; }

    // Consecutive feeds that failed before they ran after which the back end counts as
    // unreachable.
    static constexpr int FailedPollsForTrouble = 3;

private:
    struct Feed;
    // The `_changes` request of a feed of this kind ("continuous", "longpoll") and its limits.
    std::pair<HttpRequest, CloudConfig> ChangesRequest(const Feed& feed,
                                                       const std::string& kind) const;
    // Follow by the continuous feed, or by long polls where streams do not arrive live.
    void Next(std::shared_ptr<Feed> feed);
    void Listen(std::shared_ptr<Feed> feed);
    void Poll(std::shared_ptr<Feed> feed);
    // A feed or poll ended before it ran.
    void Failed(std::shared_ptr<Feed> feed, const HttpResponse& answer);
    // Lines of the feed: changes, heartbeats.
    void Hear(Feed& feed, const std::vector<std::string>& lines);
    void Heard(Feed& feed);
    // The room is gone: the feed stops and says why.
    void Gone(Feed& feed, const std::string& why);
    std::string Url(const std::string& path) const;
    void Put(const std::string& path, const nlohmann::json& body, const CloudConfig& login,
             std::function<void(WriteResult)> done);

    CloudConfig config;
    HttpClient& http;
    // The login's requests go with a session cookie rather than its password.
    CouchSession session;
    bool longPolls = !HttpClient::StreamsArriveLive();
    std::shared_ptr<Feed> feed;
};

}  // namespace room
