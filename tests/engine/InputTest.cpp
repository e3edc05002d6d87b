/*
 * Taps the screen of a headless engine and counts who answers, a collider's object through OnTap
 * or a widget through onClick. The fixture stacks its colliders on one spot under the screen's
 * centre, so the answer turns on sorting order, enabled flags and the widgets above. Counts add up
 * over a test, so each expectation is a running total. The density test builds an engine per case
 * because it changes the screen itself.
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

struct TapFixture : ::testing::Test {
    // A one-unit collider at the world origin, under the screen's centre.
    TapCounter* AddTarget(const char* name, int sortingOrder) {
        Object* object = h.engine.ActiveScene().CreateObject(name);
        object->AddComponent<BoxCollider2D>();
        // Targets share one position and one collider shape, so this order is what puts one in
        // front of another.
        object->AddComponent<SpriteRenderer>()->sortingOrder = sortingOrder;
        return object->AddComponent<TapCounter>();
    }
    void TapCentre() {
        // The middle of a 540 x 960 screen; with another default size the tap would miss the
        // centre.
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
    // The front object stays active and loses only its collider, so the tap must fall through to
    // the one behind.
    front->Owner()->GetComponent<BoxCollider2D>()->enabled = false;
    h.Frames(1);
    TapCentre();
    EXPECT_EQ(front->taps, 0);
    EXPECT_EQ(back->taps, 1);
    EXPECT_FALSE(h.engine.GetInput().CanTap(*front->Owner()));
}

TEST_F(TapFixture, AWidgetOverAColliderWins) {
    // An order of 100 shows that no sorting order lifts a collider above a widget.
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
    // Hiding the object, unlike dimming the button, opens the way, and the third tap is the first
    // to reach the collider.
    object->SetActive(false);
    TapCentre();
    EXPECT_EQ(world->taps, 1);
}

TEST_F(TapFixture, TapObjectRefusesWhatAPersonCouldNotTap) {
    TapCounter* target = AddTarget("target", 0);
    h.Frames(1);
    // No frame runs before the count is read: TapObject delivers its tap by the time it returns,
    // and its result says whether it did.
    EXPECT_TRUE(h.engine.GetInput().TapObject(*target->Owner()));
    target->Owner()->SetActive(false);
    EXPECT_FALSE(h.engine.GetInput().TapObject(*target->Owner()));
    EXPECT_EQ(target->taps, 1);
}

}  // namespace

namespace {

// A small button takes taps over 44 points around its centre, a point being as many pixels as
// the display's density: near its edge it takes them, past 22 points from its centre not.
TEST(WidgetTapArea, GrowsToFortyFourPointsThatFollowTheDisplaysDensity) {
    struct Case {
        int width, height;
        float pixelsPerPoint;
    };
    // The second case shrinks the screen at the same density, and the third triples the density.
    // At density 3 the reach is 22 x 3 = 66 pixels, so the tap at 20 x 3 = 60 lands and the one at
    // 24 x 3 = 72 does not.
    for (const Case c : {Case{540, 960, 1}, Case{360, 640, 1}, Case{1080, 1920, 3}}) {
        HeadlessEngine h;
        h.engine.SetScreenSize(c.width, c.height);
        h.engine.GetCanvas().SetPixelsPerPoint(c.pixelsPerPoint);
        Object* o = h.engine.ActiveScene().CreateObject("small");
        auto* button = o->AddComponent<ButtonWidget>();
        button->size = {20, 20};
        int clicks = 0;
        button->onClick = [&clicks] { ++clicks; };
        h.Frames(1);
        const Vec2 centre{c.width / 2.f, c.height / 2.f};
        const float point = c.pixelsPerPoint;
        h.engine.GetInput().Tap({centre.x + 20 * point, centre.y});
        h.Frames(1);
        EXPECT_EQ(clicks, 1) << c.width << " x " << c.height;
        h.engine.GetInput().Tap({centre.x + 24 * point, centre.y});
        h.Frames(1);
        EXPECT_EQ(clicks, 1) << c.width << " x " << c.height << ": past the 44 points";
        // The area's size is in canvas units, so it is converted to points before being compared
        // with 44.
        EXPECT_NEAR(
            h.engine.GetCanvas().CanvasToPoints(h.engine.GetInput().TapArea(*button).size.x), 44,
            0.01);
    }
}

}  // namespace
