#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "match/online/OnlineRoom.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/TextLabel.h"
#include "scenes/SceneRegistry.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

// The room screen in the headless engine, with no back end to reach.
struct RoomScreenTest : testing::Test {
    void SetUp() override {
        CloudServices::Of(host.engine).Configure({});
        std::string error;
        ASSERT_TRUE(RegisterScenes(host.engine, {}, &error)) << error;
        host.engine.LoadScene("Room");
        host.Frames(2);
    }
    std::string Text(const std::string& name) {
        Object* o = host.engine.FindByName(name, true);
        return o ? o->GetComponent<TextLabel>()->text : "(none)";
    }
    bool Tap(const std::string& name) {
        Object* o = host.engine.FindByName(name);
        const bool tapped = o && host.engine.GetInput().TapObject(*o);
        host.Frames(1);
        return tapped;
    }
    void Type(const std::string& keys) {
        for (const char key : keys) {
            host.engine.GetInput().Type(key);
        }
        host.Frames(2);
    }

    HeadlessEngine host;
};

// The pad and the keyboard type into one code: only the code's letters, six at most, the
// back key taking the last one back.
TEST_F(RoomScreenTest, PadAndKeyboardTypeTheCode) {
    ASSERT_TRUE(Tap("RoomJoinPad"));
    EXPECT_EQ(Text("RoomTyped"), "______");
    ASSERT_TRUE(Tap("RoomKey-A"));
    Type("B0OC\b7");
    EXPECT_EQ(Text("RoomTyped"), "AB7___");
    ASSERT_TRUE(Tap("RoomErase"));
    Type("XYZW23");
    EXPECT_EQ(Text("RoomTyped"), "ABXYZW");
}

// A code too short is said so; a whole one with no back end to reach gets the one message,
// and the screen takes taps again.
TEST_F(RoomScreenTest, JoinSaysWhatWentWrong) {
    ASSERT_TRUE(Tap("RoomJoinPad"));
    Type("ABC\n");
    EXPECT_EQ(Text("RoomStatus"), "A room code has six letters and digits.");
    Type("DEF\n");
    EXPECT_EQ(Text("RoomStatus"), "The online room cannot be reached. Back to the menu.");
    EXPECT_EQ(OnlineRoom::Of(host.engine).GetStage(), OnlineRoom::Stage::Failed);
    EXPECT_TRUE(Tap("RoomCreate"));
    ASSERT_TRUE(Tap("RoomBack"));
    host.Frames(2);
    EXPECT_EQ(host.engine.ActiveScene().Name(), "MainMenu");
}

// The room this device last took a seat in, and has not left, is offered for a rejoin; a
// device with none is offered none.
TEST_F(RoomScreenTest, TheRoomLastPlayedIsOfferedForARejoin) {
    EXPECT_FALSE(host.engine.FindByName("RoomRejoin", true)->ActiveInHierarchy());
    std::ofstream(host.folder + "/online-room.txt") << "ABC234";
    host.engine.LoadScene("Room");
    host.Frames(2);
    ASSERT_TRUE(host.engine.FindByName("RoomRejoin", true)->ActiveInHierarchy());
    EXPECT_EQ(Text("RoomRejoin-Label"), "Rejoin ABC234");
    ASSERT_TRUE(Tap("RoomBack"));
    EXPECT_EQ(OnlineRoom::Of(host.engine).LastRoom(), "");
}

}  // namespace
