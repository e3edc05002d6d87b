#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "match/online/RoomClient.h"
#include "match/online/RoomLogin.h"
#include "match/online/RoomPlayer.h"
#include "match/room/DiceCommitment.h"
#include "match/rules/FourSeatBoard.h"
#include "platform/cloud/HttpClient.h"
#include "platform/engine/MainThreadQueue.h"
#include "tests/cloud/CloudRun.h"
#include "tests/cloud/LocalBackend.h"

namespace {

// A device: its own login, HTTP client, room client and player.
struct Device {
    Device(MainThreadQueue& queue, const LocalBackend& backend, const std::string& user,
           int turnTimeoutMs = 30000, int quietCheckMs = 0)
        : http(queue, 2) {
        CloudConfig config = backend.Config();
        config.user = user;
        config.password = "pw-" + user;
        client = std::make_unique<room::RoomClient>(config, http);
        room::RoomPlayer::Options options;
        options.user = user;
        options.key = room::NewDeviceKey();
        options.autoPlay = true;
        options.turnTimeoutMs = turnTimeoutMs;
        options.quietCheckMs = quietCheckMs;
        options.otherCharacters = {"tovrine", "plumco", "vessaly"};
        player = std::make_unique<room::RoomPlayer>(*client, http, rules::FourSeatBoard(), options);
    }
    HttpClient http;
    std::unique_ptr<room::RoomClient> client;
    std::unique_ptr<room::RoomPlayer> player;
};

class Rooms : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(backend.Problem(), "");
        ASSERT_TRUE(backend.InstallRooms());
    }
    // Devices with logins made on the server.
    std::vector<std::unique_ptr<Device>> Devices(int count, int turnTimeoutMs = 30000,
                                                 int quietCheckMs = 0) {
        std::vector<std::unique_ptr<Device>> devices;
        int made = 0;
        for (int i = 0; i < count; ++i) {
            devices.push_back(std::make_unique<Device>(queue, backend, "device" + std::to_string(i),
                                                       turnTimeoutMs, quietCheckMs));
            devices.back()->client->MakeLogin("device" + std::to_string(i),
                                              "pw-device" + std::to_string(i),
                                              [&made](room::WriteResult result) {
                                                  EXPECT_TRUE(result.ok) << result.error;
                                                  ++made;
                                              });
        }
        EXPECT_TRUE(RunUntil(queue, [&] { return made == count; }));
        return devices;
    }
    // The first device makes a room, the others join, the owner starts it with a computer in
    // the seat left and every device follows it; its code.
    std::string StartRoom(std::vector<std::unique_ptr<Device>>& devices) {
        std::string code;
        devices[0]->player->Create([&](const std::string& made, const std::string& why) {
            EXPECT_EQ(why, "");
            code = made;
        });
        EXPECT_TRUE(RunUntil(queue, [&] { return !code.empty(); }));
        std::size_t joined = 1;
        for (std::size_t i = 1; i < devices.size(); ++i) {
            devices[i]->player->Join(code, [&](bool ok, const std::string& why) {
                EXPECT_TRUE(ok) << why;
                ++joined;
            });
        }
        EXPECT_TRUE(RunUntil(queue, [&] { return joined == devices.size(); }));
        bool started = false;
        devices[0]->player->Start({"computer"}, [&](bool ok, const std::string& why) {
            EXPECT_TRUE(ok) << why;
            started = true;
        });
        EXPECT_TRUE(RunUntil(queue, [&] { return started; }));
        for (auto& device : devices) {
            device->player->Follow();
        }
        return code;
    }
    // Run until every device still there has seen the match end.
    bool UntilOver(std::vector<std::unique_ptr<Device>>& devices) {
        return RunUntil(queue, [&] {
            for (auto& device : devices) {
                const auto* replay = device ? device->player->Replay() : nullptr;
                if (device &&
                    (replay == nullptr || replay->Match().waiting != rules::Waiting::Over)) {
                    return false;
                }
            }
            return true;
        });
    }
    // A device of this login joins the room again, reads it whole and sees the match's end.
    const room::RoomReplay* Rejoin(Device& device, const std::string& code) {
        bool rejoined = false;
        device.player->Join(code, [&](bool ok, const std::string& why) {
            EXPECT_TRUE(ok) << why;
            rejoined = true;
        });
        if (!RunUntil(queue, [&] { return rejoined; })) {
            return nullptr;
        }
        device.player->Follow();
        RunUntil(queue, [&] {
            return device.player->Replay() != nullptr &&
                   device.player->Replay()->Match().waiting == rules::Waiting::Over;
        });
        return device.player->Replay();
    }
    // Put a document under a device's login; the status.
    long Put(const std::string& user, const nlohmann::json& document) {
        HttpRequest request{
            "PUT",
            backend.Url() + "/" + room::RoomDatabase("ABCDEF") + "/" + document.value("_id", ""),
            {"Content-Type: application/json"},
            document.dump(),
            1 << 20};
        CloudConfig config;
        config.user = user;
        config.password = "pw-" + user;
        std::atomic<bool> never{false};
        return HttpTransfer::Perform(request, config, never).status;
    }

    // A request of the server's administrator (made on first use, as an operator would).
    HttpResponse AsOperator(const std::string& method, const std::string& path) {
        if (!operatorMade) {
            operatorMade =
                backend.Request("PUT", "_config/admins/operator", "\"pw-operator\"").Ok();
        }
        HttpRequest request{
            method, backend.Url() + "/" + path, {"Accept: application/json"}, {}, 1 << 20};
        CloudConfig config;
        config.user = "operator";
        config.password = "pw-operator";
        std::atomic<bool> never{false};
        return HttpTransfer::Perform(request, config, never);
    }

    LocalBackend backend;
    MainThreadQueue queue;
    bool operatorMade = false;
};

}  // namespace

// Three devices and a computer seat play a room's match to its end through the server (one of
// them following by long polls, as in the browser); every device computes the same match and
// verifies every face.
TEST_F(Rooms, DevicesPlayOneMatchToItsEnd) {
    auto devices = Devices(3);
    devices[2]->client->UseLongPolls(true);
    const std::string code = StartRoom(devices);
    ASSERT_TRUE(UntilOver(devices));
    const auto& first = *devices[0]->player->Replay();
    EXPECT_EQ(first.Seats().SeatsInPlay(), 4);
    for (auto& device : devices) {
        const auto& replay = *device->player->Replay();
        EXPECT_EQ(replay.Match(), first.Match());
        EXPECT_TRUE(replay.Refused().empty()) << replay.Refused().front();
        EXPECT_EQ(replay.DiceCheckLine(),
                  "Dice check: all " + std::to_string(replay.NextRoll()) + " faces verified");
    }
    // A device started again on the same login reads the whole room and stands where the
    // others do.
    Device again(queue, backend, "device1");
    const auto* rejoined = Rejoin(again, code);
    ASSERT_NE(rejoined, nullptr);
    EXPECT_EQ(again.player->Seat(), devices[1]->player->Seat());
    EXPECT_EQ(rejoined->Match(), first.Match());
}

// Devices that come with one character each take one the room has not seen yet.
TEST_F(Rooms, JoinersTakeCharactersOfTheirOwn) {
    auto devices = Devices(3);
    StartRoom(devices);
    ASSERT_TRUE(RunUntil(queue, [&] { return devices[0]->player->Lobby()->state == "playing"; }));
    const room::Room& room = *devices[0]->player->Lobby();
    EXPECT_EQ(room.seats[0].character, "tovrine");
    EXPECT_EQ(room.seats[1].character, "plumco");
    EXPECT_EQ(room.seats[2].character, "vessaly");
}

// A device that is there but whose player does not move: each of its turns is played by
// another device after its time, and as it still reveals, its seat stays its own.
TEST_F(Rooms, IdlePlayerKeepsTheSeat) {
    auto devices = Devices(2, 300);
    devices[1]->player->AutoPlay(false);
    StartRoom(devices);
    ASSERT_TRUE(UntilOver(devices));
    const auto& first = *devices[0]->player->Replay();
    const int idle = devices[1]->player->Seat();
    EXPECT_EQ(devices[1]->player->Replay()->Match(), first.Match());
    EXPECT_FALSE(first.ComputerPlayed(idle));
    EXPECT_TRUE(first.Refused().empty()) << first.Refused().front();
    EXPECT_TRUE(first.DiceFaults().empty());
}

// A device killed in the middle: its turn is played by another device after its time, and as
// it reveals no more its seat goes to the computer; the others finish alike, and the device
// back again catches up with them.
TEST_F(Rooms, SilentDeviceIsPlayedByTheComputer) {
    auto devices = Devices(3, 400);
    const std::string code = StartRoom(devices);
    ASSERT_TRUE(RunUntil(queue, [&] {
        const auto* replay = devices[2]->player->Replay();
        return replay != nullptr && replay->NextNumber() > 30;
    }));
    const int silent = devices[2]->player->Seat();
    devices[2].reset();
    ASSERT_TRUE(UntilOver(devices));
    const auto& first = *devices[0]->player->Replay();
    EXPECT_EQ(devices[1]->player->Replay()->Match(), first.Match());
    EXPECT_TRUE(first.ComputerPlayed(silent));
    EXPECT_TRUE(first.Refused().empty()) << first.Refused().front();
    EXPECT_TRUE(first.DiceFaults().empty());
    Device back(queue, backend, "device2");
    const auto* rejoined = Rejoin(back, code);
    ASSERT_NE(rejoined, nullptr);
    EXPECT_EQ(rejoined->Match(), first.Match());
}

// The server's checks: a login writes only under its own name, an action's id is its room
// and number, a step written twice is a conflict, an action never changes, a started room
// never changes, and nobody takes a seat for another.
TEST_F(Rooms, ServerRefusesForgedDocuments) {
    auto devices = Devices(2);
    room::Room made;
    made.code = "ABCDEF";
    made.owner = "device0";
    made.seats[0] = {"human", "device0", "tovrine", std::string(64, 'a')};
    EXPECT_EQ(Put("device0", room::ToDocument(made)), 201);
    room::Action action{"ABCDEF",
                        1,
                        0,
                        "device0",
                        "roll",
                        -1,
                        false,
                        0,
                        std::string(64, 'b'),
                        std::string(64, 'c')};
    const nlohmann::json document = room::ToDocument(action);
    nlohmann::json otherName = document;
    otherName["by"] = "device1";
    nlohmann::json misnumbered = document;
    misnumbered["n"] = 2;
    nlohmann::json noReveal = document;
    noReveal.erase("reveal");
    EXPECT_EQ(Put("device0", otherName), 403);
    EXPECT_EQ(Put("device0", misnumbered), 403);
    EXPECT_EQ(Put("device0", noReveal), 403);
    EXPECT_EQ(Put("device0", document), 201);
    // The same step again: a conflict, whoever writes it.
    nlohmann::json second = document;
    second["by"] = "device1";
    EXPECT_EQ(Put("device1", second), 409);
    // An edit of the action with its revision, or its deletion: refused.
    const HttpResponse read =
        backend.Request("GET", room::RoomDatabase("ABCDEF") + "/ABCDEF:000001", "");
    nlohmann::json edited = nlohmann::json::parse(read.body);
    edited["reveal"] = std::string(64, 'd');
    EXPECT_EQ(Put("device0", edited), 403);
    nlohmann::json deleted = {
        {"_id", "ABCDEF:000001"}, {"_rev", edited["_rev"]}, {"_deleted", true}};
    EXPECT_EQ(Put("device0", deleted), 403);
    // A seat taken for another device, or a seat changed by someone else than the owner.
    const HttpResponse roomRead =
        backend.Request("GET", room::RoomDatabase("ABCDEF") + "/ABCDEF:room", "");
    nlohmann::json forRoom = nlohmann::json::parse(roomRead.body);
    nlohmann::json forOther = forRoom;
    forOther["seats"][1] = {
        {"kind", "human"}, {"user", "device0"}, {"commit", std::string(64, 'a')}};
    EXPECT_EQ(Put("device1", forOther), 403);
    nlohmann::json setByGuest = forRoom;
    setByGuest["seats"][2]["kind"] = "computer";
    EXPECT_EQ(Put("device1", setByGuest), 403);
    nlohmann::json taken = forRoom;
    taken["seats"][1] = {{"kind", "human"}, {"user", "device1"}, {"commit", std::string(64, 'e')}};
    EXPECT_EQ(Put("device1", taken), 201);
    // Without a login nothing is written, and a wrong password is refused.
    HttpRequest anonymous{"PUT",
                          backend.Url() + "/" + room::RoomDatabase("ABCDEF") + "/ABCDEF:000002",
                          {"Content-Type: application/json"},
                          document.dump(),
                          1 << 20};
    std::atomic<bool> never{false};
    EXPECT_EQ(HttpTransfer::Perform(anonymous, CloudConfig(), never).status, 403);
    CloudConfig wrong;
    wrong.user = "device0";
    wrong.password = "guess";
    EXPECT_EQ(HttpTransfer::Perform(anonymous, wrong, never).status, 401);
}

// A device makes its login on first use, keeps it, and uses the same one on its next launch.
TEST_F(Rooms, DeviceLoginIsMadeOnceAndKept) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ludo-login-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    std::vector<std::string> users;
    for (int launch = 0; launch < 2; ++launch) {
        HttpClient http(queue, 1);
        room::RoomClient client(backend.Config(), http);
        bool done = false;
        room::UseDeviceLogin(folder, client,
                             [&](std::optional<room::DeviceLogin> login, const std::string& why) {
                                 ASSERT_TRUE(login) << why;
                                 users.push_back(login->user);
                                 done = true;
                             });
        ASSERT_TRUE(RunUntil(queue, [&] { return done; }));
        // The login works: the server takes a room written under it.
        room::Room made;
        made.code = launch == 0 ? "ABCDEF" : "GHJKMN";
        made.owner = users.back();
        bool written = false;
        client.WriteRoom(made, "", [&](room::WriteResult result) {
            EXPECT_TRUE(result.ok) << result.error;
            written = true;
        });
        ASSERT_TRUE(RunUntil(queue, [&] { return written; }));
    }
    EXPECT_EQ(users[0], users[1]);
    std::filesystem::remove_all(folder);
}

// The back end gone in the middle: every device hears it once, with a reason, and the match
// it holds stays where it stood.
TEST_F(Rooms, BackEndGoneIsToldOnce) {
    auto devices = Devices(2);
    StartRoom(devices);
    ASSERT_TRUE(RunUntil(queue, [&] {
        const auto* replay = devices[1]->player->Replay();
        return replay != nullptr && replay->NextNumber() > 10;
    }));
    std::vector<std::string> told;
    for (auto& device : devices) {
        device->player->onTrouble = [&told](const std::string& why) { told.push_back(why); };
    }
    backend.Stop();
    ASSERT_TRUE(RunUntil(queue, [&] { return told.size() == 2; }));
    const rules::Match held = devices[0]->player->Replay()->Match();
    for (int i = 0; i < 200; ++i) {
        queue.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(told.size(), 2u);
    EXPECT_FALSE(told[0].empty());
    EXPECT_EQ(devices[0]->player->Replay()->Match(), held);
}

// A room gone in the middle (its database or its document deleted by an operator): every
// device is told once, with a reason, whether it learns it from its writes, from the feed or,
// when nobody writes, from reading the room after a quiet spell; the match stays as it stood.
struct GoneCase {
    const char* name;
    bool wholeDatabase;
    bool autoPlay;
};

class RoomGone : public Rooms, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(RoomGone, IsToldOnce) {
    const GoneCase& c = GetParam();
    auto devices = Devices(2, 600000, 200);
    const std::string code = StartRoom(devices);
    ASSERT_TRUE(RunUntil(queue, [&] {
        const auto* replay = devices[1]->player->Replay();
        return replay != nullptr && replay->NextNumber() > 10;
    }));
    std::vector<std::string> told;
    for (auto& device : devices) {
        device->player->AutoPlay(c.autoPlay);
        device->player->onGone = [&told](const std::string& why) { told.push_back(why); };
    }
    const std::string database = room::RoomDatabase(code);
    if (c.wholeDatabase) {
        ASSERT_TRUE(AsOperator("DELETE", database).Ok());
    } else {
        const HttpResponse read = AsOperator("GET", database + "/" + room::RoomId(code));
        const std::string revision = nlohmann::json::parse(read.body).value("_rev", "");
        ASSERT_TRUE(
            AsOperator("DELETE", database + "/" + room::RoomId(code) + "?rev=" + revision).Ok());
    }
    ASSERT_TRUE(RunUntil(queue, [&] { return told.size() == 2; }));
    const rules::Match held = devices[0]->player->Replay()->Match();
    for (int i = 0; i < 100; ++i) {
        queue.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(told.size(), 2u);
    EXPECT_FALSE(told[0].empty());
    EXPECT_EQ(devices[0]->player->Replay()->Match(), held);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomGone,
                         ::testing::Values(GoneCase{"DatabaseWhileWriting", true, true},
                                           GoneCase{"DocumentWhileWriting", false, true},
                                           GoneCase{"DatabaseWhileQuiet", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });
