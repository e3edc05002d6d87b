#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/engine/drivers/WindowDriver.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "tests/render/RenderFixture.h"
#include "tests/render/X11OtherClient.h"

// The window driver on SDL's X11 video under a display (the suite runs under Xvfb), where the
// connection is read only when something arrived on it.
class X11WindowDriverTest : public ::testing::Test {
protected:
    X11WindowDriverTest() : folder(RenderFixture::TempFolder()) {}
    ~X11WindowDriverTest() override { std::filesystem::remove_all(folder); }

    std::string folder;
};

TEST_F(X11WindowDriverTest, EventsFromTheDisplayAndFromSdlAreHandledAtTheNextFrame) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no display";
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Engine engine(RenderFixture::Options(folder));
    std::string error;
    auto driver = WindowDriver::Create(engine, &error);
    ASSERT_NE(driver, nullptr) << error;
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && !window; ++id) {
        window = SDL_GetWindowFromID(id);
    }
    ASSERT_NE(window, nullptr);
    X11OtherClient other(window);
    ASSERT_TRUE(other.Connected());

    Object* mover = engine.ActiveScene().CreateObject("mover");
    mover->AddComponent<SpriteRenderer>()->sprite =
        RenderFixture::Solid(Color::Rgb(255, 0, 0), 96, 96);
    int clicks = 0;
    Object* buttonObject = engine.ActiveScene().CreateObject("button");
    buttonObject->localPosition = {0, 300, 0};
    const Vec2 buttonPixel = engine.GetCanvas().CanvasToScreen({0, 300});
    buttonObject->AddComponent<ButtonWidget>()->onClick = [&] { ++clicks; };

    // After input every frame reads the connection for a quarter second (15 frames), then
    // every 15th frame does: each event is sent where the next frame is midway between
    // those reads, so that only its arrival makes that frame read (the window's icon, set
    // as the second frame is drawn, is the first input).
    constexpr int onTheSocket = 38;
    constexpr int inXlibsQueue = onTheSocket + 36;
    constexpr int queuedBySdl = inXlibsQueue + 20;
    constexpr int closed = inXlibsQueue + 51;
    int frame = 0;
    long long drawnAt[closed + 2] = {};
    bool arrived = true;
    int clicksAfterPush = -1;
    driver->Run(engine, [&](Engine&) {
        ++frame;
        drawnAt[frame] = driver->FramesDrawn();
        if (frame == onTheSocket) {
            // Still frames: the exposure comes while the driver waits, and it alone draws.
            other.Uncover();
            arrived = arrived && other.Arrived();
        }
        if (frame == inXlibsQueue) {
            // This frame is drawn: presenting it waits for the server's answer, which brings
            // the exposure into Xlib's queue, and the socket is quiet again while it waits.
            other.Uncover();
            arrived = arrived && other.Arrived();
            mover->localPosition.x += 0.1f;
        }
        if (frame == queuedBySdl) {
            for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event e{};
                e.type = type;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = static_cast<int>(buttonPixel.x);
                e.button.y = static_cast<int>(buttonPixel.y);
                SDL_PushEvent(&e);
            }
        }
        if (frame == queuedBySdl + 1) {
            clicksAfterPush = clicks;
        }
        if (frame == closed) {
            other.Close();
            arrived = arrived && other.Arrived();
        }
        return frame < closed + 30;
    });

    EXPECT_TRUE(arrived);
    // The frame after the exposure is drawn (the afterFrame hook runs before the drawing).
    EXPECT_EQ(drawnAt[onTheSocket + 2] - drawnAt[onTheSocket], 1);
    EXPECT_EQ(drawnAt[inXlibsQueue + 2] - drawnAt[inXlibsQueue], 2)
        << "the move, then the exposure";
    EXPECT_EQ(clicksAfterPush, 1);
    EXPECT_EQ(frame, closed) << "closing the window ends the run at the next frame";
    EXPECT_TRUE(engine.QuitRequested());
}
