#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "match/online/RoomClient.h"
#include "match/online/RoomPlayer.h"
#include "match/room/DiceCommitment.h"
#include "match/rules/FourSeatBoard.h"
#include "platform/cloud/HttpClient.h"
#include "platform/engine/MainThreadQueue.h"
#include "tests/cloud/CannedServer.h"
#include "tests/cloud/CloudRun.h"
#include "tests/cloud/LocalBackend.h"

namespace {

struct Streamed {
    std::vector<std::string> lines;
    bool ended = false;
    HttpResponse end;
};

Streamed StreamFrom(const std::string& answer, std::size_t maxBytes = 1 << 16) {
    CannedServer server(CannedServer::Kind::Answer, answer);
    MainThreadQueue queue;
    HttpClient http(queue, 1);
    Streamed got;
    http.Stream(
        {"GET", server.Url(), {}, {}, maxBytes}, CloudConfig(),
        [&](std::vector<std::string>& lines) {
            got.lines.insert(got.lines.end(), lines.begin(), lines.end());
        },
        [&](HttpResponse answer) {
            got.end = std::move(answer);
            got.ended = true;
        });
    EXPECT_TRUE(RunUntil(
        queue, [&] { return got.ended; }, 30));
    return got;
}

const std::string StreamHead = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";

}  // namespace

// A streamed answer comes as its whole lines (heartbeats as empty ones); a line cut by the end
// of the answer is not handed over.
TEST(Stream, HandsOverWholeLinesOnly) {
    const Streamed got = StreamFrom(StreamHead + "{\"seq\":1}\n\n{\"seq\":2}\n{\"seq\":");
    EXPECT_EQ(got.lines, (std::vector<std::string>{"{\"seq\":1}", "", "{\"seq\":2}"}));
    EXPECT_TRUE(got.end.Ok());
    EXPECT_EQ(got.end.body, "");
}

// An error status is no stream: its body comes whole with the end, no line before it.
TEST(Stream, ErrorAnswerComesWhole) {
    const Streamed got = StreamFrom(CannedServer::Http(401, "{\"error\":\"unauthorized\"}\n"));
    EXPECT_TRUE(got.lines.empty());
    EXPECT_EQ(got.end.status, 401);
    EXPECT_EQ(got.end.body, "{\"error\":\"unauthorized\"}\n");
}

// A line longer than the request's bound ends the stream as failed.
TEST(Stream, OverlongLineFails) {
    const Streamed got = StreamFrom(StreamHead + "{\"seq\":1}\n" + std::string(5000, 'x'), 1000);
    EXPECT_FALSE(got.end.answered);
    EXPECT_NE(got.end.error.find("longer than 1000"), std::string::npos) << got.end.error;
}

// A cancelled stream frees its worker at once (the next request goes through on a client of
// one thread) and hands over nothing more.
TEST(Stream, CancelFreesTheWorker) {
    CannedServer silent(CannedServer::Kind::Silent);
    CannedServer answering(CannedServer::Kind::Answer, CannedServer::Http(200, "{}"));
    MainThreadQueue queue;
    HttpClient http(queue, 1);
    bool streamEnded = false;
    auto cancel = http.Stream(
        {"GET", silent.Url(), {}, {}, 1024}, CloudConfig(), [](std::vector<std::string>&) {},
        [&](HttpResponse) { streamEnded = true; });
    ASSERT_TRUE(RunUntil(
        queue, [&] { return !silent.Requests().empty(); }, 30));
    *cancel = true;
    bool answered = false;
    http.Send({"GET", answering.Url(), {}, {}, 1024}, CloudConfig(),
              [&](HttpResponse answer) { answered = answer.Ok(); });
    EXPECT_TRUE(RunUntil(
        queue, [&] { return answered; }, 5));
    EXPECT_FALSE(streamEnded);
}

// A device's writes go with one session, not its password each time, and a server restarted
// (which no longer knows the session) still takes them: the session is made again.
TEST(Session, IsMadeOnceAndAgainAfterARestart) {
    LocalBackend backend(true);
    ASSERT_EQ(backend.Problem(), "");
    ASSERT_TRUE(backend.InstallRooms());
    MainThreadQueue queue;
    HttpClient http(queue, 2);
    CloudConfig config = backend.Config();
    config.user = "device-s";
    config.password = "pw-device-s";
    room::RoomClient client(config, http);
    room::RoomPlayer::Options options;
    options.user = config.user;
    options.key = room::NewDeviceKey();
    room::RoomPlayer player(client, http, rules::FourSeatBoard(), options);
    bool made = false;
    client.MakeLogin(config.user, config.password, [&](room::WriteResult result) {
        EXPECT_TRUE(result.ok) << result.error;
        made = true;
    });
    ASSERT_TRUE(RunUntil(
        queue, [&] { return made; }, 30));

    auto create = [&] {
        std::string code = "-";
        player.Create([&](const std::string& made, const std::string& why) {
            EXPECT_EQ(why, "");
            code = made;
        });
        EXPECT_TRUE(RunUntil(
            queue, [&] { return code != "-"; }, 30));
        return code;
    };
    EXPECT_FALSE(create().empty());
    EXPECT_FALSE(create().empty());
    EXPECT_EQ(backend.LogCount("POST /_session"), 1);

    backend.Restart();
    ASSERT_EQ(backend.Problem(), "");
    EXPECT_FALSE(create().empty());
    EXPECT_EQ(backend.LogCount("POST /_session"), 2);
    EXPECT_EQ(backend.LogCount(config.password), 0);
}

// A server without sessions, or one that gives no cookie, gets the password with each request
// (as a browser sends it); a login it refuses is told to the request, which is not sent.
TEST(Session, WithoutACookieThePasswordGoesAndARefusedLoginIsTold) {
    struct Case {
        std::string answer;
        bool readOk;
        std::size_t requests;
    };
    for (const Case& c :
         {Case{CannedServer::Http(404, "{}"), true, 2},
          Case{CannedServer::Http(401, "{\"error\":\"unauthorized\"}"), false, 1}}) {
        CannedServer server(CannedServer::Kind::Answer, c.answer);
        MainThreadQueue queue;
        HttpClient http(queue, 1);
        CloudConfig config;
        config.backendUrl = server.Url();
        config.user = "device-c";
        config.password = "pw-device-c";
        room::RoomClient client(config, http);
        bool read = false;
        room::RoomRead got;
        client.ReadRoom("ABCDEF", [&](room::RoomRead answer) {
            got = std::move(answer);
            read = true;
        });
        ASSERT_TRUE(RunUntil(
            queue, [&] { return read; }, 30));
        EXPECT_EQ(got.ok, c.readOk) << got.error;
        const auto whole = server.Whole();
        ASSERT_EQ(whole.size(), c.requests);
        EXPECT_TRUE(whole[0].starts_with("POST /_session"));
        if (c.requests == 2) {
            EXPECT_NE(whole[1].find("Authorization: Basic"), std::string::npos);
        }
    }
}
