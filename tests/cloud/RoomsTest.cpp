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
#include "tests/cloud/LocalBackend.h"

namespace {

// Run the main thread's answers until the condition holds or 60 s of real time pass.
bool RunUntil(MainThreadQueue& queue, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        if (queue.Drain() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

// A device: its own login, HTTP client, room client and player.
struct Device {
    Device(MainThreadQueue& queue, const LocalBackend& backend, const std::string& user,
           bool autoPlay = true)
        : http(queue, 2) {
        CloudConfig config = backend.Config();
        config.user = user;
        config.password = "pw-" + user;
        client = std::make_unique<room::RoomClient>(config, http);
        room::RoomPlayer::Options options;
        options.user = user;
        options.key = room::NewDeviceKey();
        options.autoPlay = autoPlay;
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
    std::vector<std::unique_ptr<Device>> Devices(int count) {
        std::vector<std::unique_ptr<Device>> devices;
        int made = 0;
        for (int i = 0; i < count; ++i) {
            devices.push_back(
                std::make_unique<Device>(queue, backend, "device" + std::to_string(i)));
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

    LocalBackend backend;
    MainThreadQueue queue;
};

}  // namespace

// Three devices and a computer seat play a room's match to its end through the server; every
// device computes the same match and verifies every face.
TEST_F(Rooms, DevicesPlayOneMatchToItsEnd) {
    auto devices = Devices(3);
    std::string code;
    devices[0]->player->Create([&](const std::string& made, const std::string& why) {
        EXPECT_EQ(why, "");
        code = made;
    });
    ASSERT_TRUE(RunUntil(queue, [&] { return !code.empty(); }));
    int joined = 0;
    for (int i = 1; i < 3; ++i) {
        devices[static_cast<std::size_t>(i)]->player->Join(code,
                                                           [&](bool ok, const std::string& why) {
                                                               EXPECT_TRUE(ok) << why;
                                                               ++joined;
                                                           });
    }
    ASSERT_TRUE(RunUntil(queue, [&] { return joined == 2; }));
    bool started = false;
    devices[0]->player->Start({"computer"}, [&](bool ok, const std::string& why) {
        EXPECT_TRUE(ok) << why;
        started = true;
    });
    ASSERT_TRUE(RunUntil(queue, [&] { return started; }));
    for (auto& device : devices) {
        device->player->Follow();
    }
    const auto over = [&] {
        for (auto& device : devices) {
            const auto* replay = device->player->Replay();
            if (replay == nullptr || replay->Match().waiting != rules::Waiting::Over) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(RunUntil(queue, over));
    const auto& first = *devices[0]->player->Replay();
    EXPECT_EQ(first.Seats().SeatsInPlay(), 4);
    for (auto& device : devices) {
        const auto& replay = *device->player->Replay();
        EXPECT_EQ(replay.Match(), first.Match());
        EXPECT_TRUE(replay.Refused().empty()) << replay.Refused().front();
        EXPECT_EQ(replay.DiceCheckLine(),
                  "Dice check: all " + std::to_string(replay.NextRoll()) + " faces verified");
    }
    // A late device reads the whole room and stands where the others do (as a rejoin).
    Device late(queue, backend, "device1");
    bool rejoined = false;
    late.player->Join(code, [&](bool ok, const std::string& why) {
        EXPECT_TRUE(ok) << why;
        rejoined = true;
    });
    ASSERT_TRUE(RunUntil(queue, [&] { return rejoined; }));
    EXPECT_EQ(late.player->Seat(), devices[1]->player->Seat());
    late.player->Follow();
    ASSERT_TRUE(RunUntil(queue, [&] {
        return late.player->Replay() != nullptr &&
               late.player->Replay()->Match().waiting == rules::Waiting::Over;
    }));
    EXPECT_EQ(late.player->Replay()->Match(), first.Match());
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
