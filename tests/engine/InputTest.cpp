/*
 * Sends taps through the engine's input and checks which object receives them. The fixture stacks
 * colliders on one spot, each with a counter, and taps that spot, so the counters show who won.
 * Sorting order decides between colliders, while a widget comes before either of them.
 */
#include <gtest/gtest.h>

#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

// Counts the taps its object receives.
class TapCounter : public Behaviour {
public:
    void OnTap() override { ++taps; }
    int taps = 0;
};

// Each test gets its own engine, so no target or tap carries over.
struct TapFixture : ::testing::Test {
    // A one-unit collider at the world origin, under the screen's centre.
    TapCounter* AddTarget(const char* name, int sortingOrder) {
        Object* object = h.engine.ActiveScene().CreateObject(name);
        object->AddComponent<BoxCollider2D>();
        object->AddComponent<SpriteRenderer>()->sortingOrder = sortingOrder;
        return object->AddComponent<TapCounter>();
    }
    void TapCentre() {
        // The middle of a 540 x 960 screen. A frame follows so that the tap has been handled
        // before the counters are read.
        h.engine.GetInput().Tap({270, 480});
        h.Frames(1);
    }
    HeadlessEngine h;
};

TEST_F(TapFixture, TheFrontColliderGetsTheTap) {
    TapCounter* back = AddTarget("back", 1);
    TapCounter* front = AddTarget("front", 5);
    h.Frames(1);
    TapCentre();
    EXPECT_EQ(front->taps, 1);
    EXPECT_EQ(back->taps, 0);
}

TEST_F(TapFixture, ADisabledColliderGetsNothing) {
    TapCounter* back = AddTarget("back", 1);
    TapCounter* front = AddTarget("front", 5);
    // Switching off the collider alone leaves the front sprite drawn, yet the tap passes through
    // to the one behind.
    front->Owner()->GetComponent<BoxCollider2D>()->enabled = false;
    h.Frames(1);
    TapCentre();
    EXPECT_EQ(front->taps, 0);
    EXPECT_EQ(back->taps, 1);
    EXPECT_FALSE(h.engine.GetInput().CanTap(*front->Owner()));
}

TEST_F(TapFixture, AWidgetOverAColliderWins) {
    // Even a high sorting order does not lift a collider above a widget.
    TapCounter* world = AddTarget("world", 100);
    int clicks = 0;
    Object* object = h.engine.ActiveScene().CreateObject("button");
    auto* button = object->AddComponent<ButtonWidget>();
    button->onClick = [&clicks] { ++clicks; };
    h.Frames(1);
    TapCentre();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world->taps, 0);

    // A dimmed button still covers what lies under it; a hidden one does not.
    button->interactable = false;
    TapCentre();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world->taps, 0);
    object->SetActive(false);
    TapCentre();
    EXPECT_EQ(world->taps, 1);
}

TEST_F(TapFixture, TapObjectRefusesWhatAPersonCouldNotTap) {
    TapCounter* target = AddTarget("target", 0);
    h.Frames(1);
    EXPECT_TRUE(h.engine.GetInput().TapObject(*target->Owner()));
    target->Owner()->SetActive(false);
    EXPECT_FALSE(h.engine.GetInput().TapObject(*target->Owner()));
    // One tap from the accepted call, counted without running another frame, and none from the
    // refused one.
    EXPECT_EQ(target->taps, 1);
}

}  // namespace
