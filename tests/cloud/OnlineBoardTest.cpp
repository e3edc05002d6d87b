#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "match/online/OnlineRoom.h"
#include "match/room/RoomReplay.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/TextLabel.h"
#include "scenes/SceneRegistry.h"
#include "tests/cloud/CloudRun.h"
#include "tests/cloud/LocalBackend.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

using std::chrono::milliseconds;

// A room made by this device alone, its other seats the computer's, played on the board;
// the turn's time read on a clock of the test's.
struct OnlineBoard : testing::Test {
    void SetUp() override {
        ASSERT_EQ(backend.Problem(), "");
        ASSERT_TRUE(backend.InstallRooms());
        CloudServices::Of(host.engine).Configure(backend.Config());
        room.launch = {"new", 1, "computer", false, "tovrine"};
        room.clock = [this] { return now; };
        std::string error;
        ASSERT_TRUE(RegisterScenes(host.engine, {}, &error)) << error;
        host.engine.LoadScene("Room");
    }
    // Frames until the match waits for this device's roll, with nothing left to play back.
    bool UntilOurRoll() {
        return StepUntil(
            host.engine,
            [this] {
                const room::RoomReplay* replay = room.Replay();
                return replay && room.applied.empty() && room.boardReady && room.boardReady() &&
                       replay->Match().waiting == rules::Waiting::Roll &&
                       replay->Match().current == room.Seat();
            },
            60);
    }
    // The countdown's text after a frame at this long into the turn; empty when it is hidden.
    std::string CountdownAt(milliseconds into) {
        now = room.lastApplied + into;
        host.Frames(1);
        const Object* countdown = host.engine.FindByName("RoomCountdown", true);
        EXPECT_NE(countdown, nullptr);
        if (countdown == nullptr || !countdown->ActiveInHierarchy()) {
            return "";
        }
        return countdown->GetComponent<TextLabel>()->text;
    }

    LocalBackend backend;
    HeadlessEngine host;
    OnlineRoom& room = OnlineRoom::Of(host.engine);
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
};

// The last ten of a human seat's thirty seconds are counted down, whole seconds rounded up,
// and nothing is shown before them or once the time is out.
TEST_F(OnlineBoard, TheLastSecondsOfATurnAreCountedDown) {
    ASSERT_TRUE(UntilOurRoll());
    const struct {
        int ms;
        std::string shown;
    } cases[] = {{0, ""}, {19000, ""}, {20001, "10"}, {25000, "5"}, {29999, "1"}, {30000, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(CountdownAt(milliseconds(c.ms)), c.shown) << c.ms << " ms into the turn";
    }
}

}  // namespace
