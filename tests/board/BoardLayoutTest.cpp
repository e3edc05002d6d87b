#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/Widget.h"
#include "scenes/board/BoardScene.h"
#include "scenes/board/BoardSceneAnchor.h"
#include "tests/board/BoardMatch.h"

namespace {

struct Screen {
    int width, height;
};

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.Left()) + ".." + std::to_string(r.Right()) + ", " +
           std::to_string(r.Bottom()) + ".." + std::to_string(r.Top()) + ")";
}

bool Inside(const Rect& inner, const Rect& outer) {
    const float e = 1e-3f;
    return inner.Left() >= outer.Left() - e && inner.Right() <= outer.Right() + e &&
           inner.Bottom() >= outer.Bottom() - e && inner.Top() <= outer.Top() + e;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.Left() < b.Right() && b.Left() < a.Right() && a.Bottom() < b.Top() &&
           b.Bottom() < a.Top();
}

class BoardLayout : public ::testing::TestWithParam<Screen> {};

// At every screen shape the whole board, every seat's portrait, die, voice toggle and name, and
// every pawn are on screen, and the pause button covers none of them.
TEST_P(BoardLayout, EverythingOfTheBoardIsOnScreenAndClearOfThePauseButton) {
    const Screen screen = GetParam();
    BoardMatch match("human:tovrine,ai:plumco,human:vessaly,ai:gorrant");
    Engine& engine = match.GetEngine();
    engine.SetScreenSize(screen.width, screen.height);
    match.host.Frames(1);
    // As drawing the frame would: the names follow their seats only on screen.
    engine.LayOut();
    const Camera& camera = engine.MainCamera();
    const float halfHeight = camera.orthographicSize;
    const Rect view{{camera.position.x, camera.position.y},
                    {2 * halfHeight * camera.Aspect(), 2 * halfHeight}};

    const Rect pauseCanvas = engine.FindByName("Pause")->GetComponent<Widget>()->CanvasRect();
    const Vec2 a = engine.GetCanvas().CanvasToScreen({pauseCanvas.Left(), pauseCanvas.Bottom()});
    const Vec2 b = engine.GetCanvas().CanvasToScreen({pauseCanvas.Right(), pauseCanvas.Top()});
    const Vec3 wa = camera.ScreenToWorld(a);
    const Vec3 wb = camera.ScreenToWorld(b);
    const Rect pause{{(wa.x + wb.x) / 2, (wa.y + wb.y) / 2},
                     {std::abs(wb.x - wa.x), std::abs(wb.y - wa.y)}};
    EXPECT_TRUE(Inside(pause, view)) << "pause " << Describe(pause);

    int checked = 0;
    for (const auto& object : engine.ActiveScene().Objects()) {
        auto* picture = object->GetComponent<SpriteRenderer>();
        if (!picture || !picture->sprite || !object->ActiveInHierarchy()) {
            continue;
        }
        const Rect bounds = picture->WorldBounds();
        EXPECT_TRUE(Inside(bounds, view))
            << object->name << " " << Describe(bounds) << " outside " << Describe(view);
        // The board lies under the pause button's corner; the outline is not drawn.
        if (object->name != "Board" && picture->color.a > 0) {
            EXPECT_FALSE(Overlap(bounds, pause)) << object->name << " under the pause button";
        }
        ++checked;
    }
    EXPECT_GE(checked, 1 + 16 + 4 * 3);
    // Names keep some room from the screen's sides, where the corner seats put them.
    const float room = 4;
    const Vec2 canvas = engine.GetCanvas().VisibleSize();
    const Rect canvasView{{0, 0}, {canvas.x - 2 * room, canvas.y - 2 * room}};
    for (const char* c : {"Red", "Green", "Blue", "Yellow"}) {
        const Rect name =
            match.Named(std::string("Name-") + c)->GetComponent<Widget>()->CanvasRect();
        EXPECT_TRUE(Inside(name, canvasView)) << "Name-" << c << " " << Describe(name);
        EXPECT_FALSE(Overlap(name, pauseCanvas)) << "Name-" << c << " under the pause button";
    }
    // The board fills the screen's narrow side as far as the seats' rows allow.
    const Rect board = engine.FindByName("Board")->GetComponent<SpriteRenderer>()->WorldBounds();
    EXPECT_GT(std::max(board.size.x / view.size.x, board.size.y / view.size.y), 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Screens, BoardLayout,
                         ::testing::Values(Screen{540, 960}, Screen{1080, 2400}, Screen{960, 540},
                                           Screen{768, 1024}, Screen{1000, 1000}));

// The pause button is placed again only when what its place comes from changes: it follows a
// new screen shape, a camera that moves or zooms, a new world point, and a move by anything else.
TEST(BoardLayoutAnchor, ThePauseButtonFollowsTheScreenTheCameraAndItsPoint) {
    BoardMatch match("ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant");
    Engine& engine = match.GetEngine();
    Object* pause = engine.FindByName("Pause");
    auto* anchor = pause->GetComponent<BoardSceneAnchor>();
    ASSERT_NE(anchor, nullptr);
    auto expectPlaced = [&](const char* after) {
        match.host.Frames(1);
        const Vec2 point = BoardSceneAnchor::CanvasPointOf(engine, anchor->world);
        EXPECT_EQ(pause->localPosition, (Vec3{point.x, point.y, 0})) << after;
    };
    expectPlaced("the first frame");
    engine.SetScreenSize(1080, 2400);
    expectPlaced("a new screen size");
    engine.MainCamera().position.x += 0.5f;
    expectPlaced("a camera move");
    engine.MainCamera().orthographicSize *= 1.25f;
    expectPlaced("a zoom");
    anchor->world.y -= 1;
    expectPlaced("a new world point");
    pause->localPosition = {1, 2, 3};
    expectPlaced("a move by something else");
}

}  // namespace
