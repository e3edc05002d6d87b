/*
 * Runs the window driver frame by frame with a callback that moves objects, queues SDL events and
 * records what it sees, then checks the results once the run has ended. The tests cover which
 * frames are drawn, how events become input, how a run ends, how frames are paced and whether the
 * pixels shown are right. The video driver is picked through an environment variable, which has to
 * be set before the driver is created. In a run, the callback comes before that frame's drawing,
 * so a change it makes is drawn in the same frame and counted by the next call.
 */
#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/drivers/FramePacing.h"
#include "platform/engine/drivers/WindowDriver.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "tests/render/RenderFixture.h"

// The window driver on SDL's dummy video system: a real window with a software frame buffer,
// and no display needed.
// Each test runs in a process of its own, so the video system is chosen per test.
class WindowDriverTest : public ::testing::Test {
protected:
    // The folder takes the engine's data and the screenshots, and is removed with all its contents
    // after the test.
    WindowDriverTest() : folder(RenderFixture::TempFolder()) {}
    ~WindowDriverTest() override { std::filesystem::remove_all(folder); }

    static void Push(SDL_Event event) { SDL_PushEvent(&event); }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL gives touch positions as fractions of the window from 0 to 1, not as pixels. Down and up
    // share one finger id, so they belong to the same touch.
    static SDL_Event Finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 7;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Only the scancode, the key's place on the keyboard, is filled in; the key symbol is left
    // unset.
    static SDL_Event KeyDown(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        return e;
    }

    std::string folder;
};

TEST_F(WindowDriverTest, WithoutADisplayCreateFailsAndSuggestsHeadless) {
    // The x11 driver cannot open without a display, whatever the machine running the test has, so
    // creation fails here every time.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("DISPLAY");
    Engine engine(RenderFixture::Options(folder));
    std::string error;
    EXPECT_EQ(WindowDriver::Create(engine, &error), nullptr);
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

TEST_F(WindowDriverTest, DrawsOnlyChangedFramesTurnsEventsIntoInputAndQuitsOnClose) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Engine engine(RenderFixture::Options(folder));
    std::string error;
    auto driver = WindowDriver::Create(engine, &error);
    ASSERT_NE(driver, nullptr) << error;
    // The dummy display is 1024 x 768: the portrait window shrinks to fit, keeping its shape.
    const int width = engine.MainCamera().ScreenWidth();
    const int height = engine.MainCamera().ScreenHeight();
    EXPECT_LE(height, 768);
    // Scales the width back to a height of 960: a window 432 x 768 gives 432 * 960 / 768 = 540.
    // The tolerance of 2 leaves room for rounding to whole pixels.
    EXPECT_NEAR(width * 960.0 / height, 540, 2);

    SpriteRenderer* mover = nullptr;
    {
        Object* object = engine.ActiveScene().CreateObject("mover");
        mover = object->AddComponent<SpriteRenderer>();
        mover->sprite = RenderFixture::Solid(Color::Rgb(255, 0, 0), 96, 96);
    }
    int clicks = 0;
    Object* buttonObject = engine.ActiveScene().CreateObject("button");
    buttonObject->localPosition = {0, 300, 0};
    // Worked out after the driver is created, because the mapping from canvas to screen depends on
    // the window's final size.
    const Vec2 buttonPixel = engine.GetCanvas().CanvasToScreen({0, 300});
    auto* button = buttonObject->AddComponent<ButtonWidget>();
    button->onClick = [&] { ++clicks; };

    int frame = 0;
    bool keypadHeld = false;
    bool digitHeld = false;
    bool shot = false;
    // The callback returns true to go on. Its limit of 100 frames only matters if the quit event
    // fails to end the run, and then the check for 30 frames reports it.
    const int status = driver->Run(engine, [&](Engine& e) {
        ++frame;
        if (frame <= 5) {
            mover->Owner()->localPosition.x += 0.1f;
        }
        if (frame == 10) {
            // Press and release are queued together, so a whole click must be recognised even when
            // both arrive for the same frame.
            const int x = static_cast<int>(buttonPixel.x);
            const int y = static_cast<int>(buttonPixel.y);
            Push(Mouse(SDL_MOUSEBUTTONDOWN, x, y));
            Push(Mouse(SDL_MOUSEBUTTONUP, x, y));
            Push(KeyDown(SDL_SCANCODE_KP_3));
        }
        if (frame == 12) {
            // Read two frames after the keypad key was queued and before the main row's 3 is, so a
            // held state here could only come from the keypad.
            keypadHeld = e.GetInput().IsKeyHeld(Key::Digit3);
            Push(KeyDown(SDL_SCANCODE_3));
            // A touch; SDL also sends a mouse copy of it, which must not tap a second time.
            const float fx = buttonPixel.x / width;
            const float fy = buttonPixel.y / height;
            Push(Finger(SDL_FINGERDOWN, fx, fy));
            Push(Finger(SDL_FINGERUP, fx, fy));
            SDL_Event copy = Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(buttonPixel.x),
                                   static_cast<int>(buttonPixel.y));
            // This id is how SDL marks mouse events made from touches. If they counted, clicks
            // would end at 3 instead of 2.
            copy.button.which = SDL_TOUCH_MOUSEID;
            Push(copy);
            copy.type = SDL_MOUSEBUTTONUP;
            Push(copy);
        }
        if (frame == 14) {
            // No key-up is ever sent, so the key must still count as held two frames later.
            digitHeld = e.GetInput().IsKeyHeld(Key::Digit3);
            shot = e.TakeScreenshot(folder + "/window.png");
        }
        if (frame == 30) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            Push(quit);
        }
        return frame < 100;
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(frame, 30) << "closing the window ends the run";
    EXPECT_EQ(clicks, 2) << "one click and one touch";
    EXPECT_FALSE(keypadHeld) << "only the main row's digits are keys";
    EXPECT_TRUE(digitHeld);
    // The first frame, five moves, and the frame after the screenshot; idle frames are skipped.
    EXPECT_GE(driver->FramesDrawn(), 6);
    // The run lasts 30 frames, so a driver that also drew the idle ones would go far past this
    // limit.
    EXPECT_LE(driver->FramesDrawn(), 8);

    ASSERT_TRUE(shot);
    Texture picture;
    std::string decodeError;
    const auto bytes = DataFolder::ReadFile(folder + "/window.png", &decodeError);
    // The test on bytes comes first, so a file that could not be read is never dereferenced and
    // its error is the one printed.
    ASSERT_TRUE(bytes && ImageCodec::Decode(*bytes, picture, &decodeError)) << decodeError;
    ASSERT_EQ(picture.Width(), width);
    ASSERT_EQ(picture.Height(), height);
    const Camera& camera = engine.MainCamera();
    const Vec2 moved = camera.WorldToScreen({0.5f, 0, 0});  // five moves of a tenth
    // The sprite was first drawn around 0.1 and last around 0.5. This point lies on the side it
    // left, where pixels not cleared would still be red.
    const Vec2 left = camera.WorldToScreen({-0.3f, 0, 0});
    EXPECT_EQ(RenderFixture::At(picture, static_cast<int>(moved.x), static_cast<int>(moved.y)),
              Rgb(255, 0, 0));
    EXPECT_EQ(RenderFixture::At(picture, static_cast<int>(left.x), static_cast<int>(left.y)),
              Rgb(30, 30, 40))
        << "background where the sprite was";
}

TEST_F(WindowDriverTest, AFrameHeldBackIsNotDrawnAndTheNextOneIs) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Engine engine(RenderFixture::Options(folder));
    std::string error;
    auto driver = WindowDriver::Create(engine, &error);
    ASSERT_NE(driver, nullptr) << error;
    Object* mover = engine.ActiveScene().CreateObject("mover");
    mover->AddComponent<SpriteRenderer>()->sprite =
        RenderFixture::Solid(Color::Rgb(255, 0, 0), 96, 96);
    // Every frame moves the sprite, so every frame would be drawn; the third and fourth are held.
    std::vector<long long> drawnBefore;
    driver->Run(engine, [&](Engine& e) {
        // The count is taken before this frame is drawn. Calls 1 to 3 see 0, 1 and 2; frames 3 and
        // 4 are held, so calls 4 and 5 still see 2; frames 5 and 6 are drawn, giving 3 and 4.
        drawnBefore.push_back(driver->FramesDrawn());
        mover->localPosition.x += 0.1f;
        if (drawnBefore.size() == 3 || drawnBefore.size() == 4) {
            e.HoldDrawing();
        }
        return drawnBefore.size() < 7;
    });
    EXPECT_EQ(drawnBefore, (std::vector<long long>{0, 1, 2, 2, 2, 3, 4}));
}

TEST_F(WindowDriverTest, TheFrameAfterTheFirstOneShownIsDueAtOnceAndTheWaitTakesNoEvents) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // No driver is created in this test, so the event queue has to be started by hand; the
    // matching quit is at the end.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    Push(user);
    std::vector<double> slept;
    // The sleep function only notes the time asked for and returns at once, so the test never
    // really waits. The list is declared before the pacing and so outlives the lambda's reference
    // to it.
    FramePacing pacing(WindowDriver::framesPerSecond, [&](double s) { slept.push_back(s); });
    pacing.Start();
    pacing.NextAtOnce();
    pacing.WaitForNextFrame();
    EXPECT_TRUE(slept.empty()) << "a frame due at once waits for nothing";
    // The next one is a period after the frame let through at once.
    pacing.WaitForNextFrame();
    ASSERT_EQ(slept.size(), 1u);
    EXPECT_GT(slept[0], 0);
    // Time already spent since the last frame is taken off the wait, so it can be shorter than a
    // period but not longer.
    EXPECT_LE(slept[0], 1.0 / WindowDriver::framesPerSecond);
    // Events wait in the queue for the frame, which reads them once.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT), 1);
    // Peeking with no buffer counts the matching events without removing them. The one pushed at
    // the start must still be there after both waits.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(WindowDriverTest, FixedStepsAreEachASixtiethAndTheFinishGivesTheStatus) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EngineOptions options = RenderFixture::Options(folder);
    options.fixedStep = true;
    Engine engine(options);
    std::string error;
    auto driver = WindowDriver::Create(engine, &error);
    ASSERT_NE(driver, nullptr) << error;
    std::vector<float> steps;
    // Starts at a value the engine is not expected to give, so that the 0 checked below shows the
    // finish callback was really called.
    int finishedWith = -1;
    const std::optional<int> status = driver->Start(
        engine,
        [&](Engine& e) {
            steps.push_back(e.GetTime().deltaTime);
            return steps.size() < 90;
        },
        [&](int engineStatus) {
            finishedWith = engineStatus;
            // Differs from the engine's own status 0, which shows that the finish callback's
            // answer is what Start returns.
            return 7;
        });
    EXPECT_EQ(status, std::optional<int>(7)) << "on the desktop the loop returns the status";
    EXPECT_EQ(finishedWith, 0);
    ASSERT_EQ(steps.size(), 90u);
    for (float step : steps) {
        // Compared exactly: the step must be the constant itself, not a measured time close to it.
        ASSERT_EQ(step, WindowDriver::fixedStepSeconds);
    }
    EXPECT_DOUBLE_EQ(engine.GetTime().time, 90.0 * WindowDriver::fixedStepSeconds);
}

TEST_F(WindowDriverTest, FramesDrawnOverTheKeptPictureShowWhatAWholeFrameShows) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Engine engine(RenderFixture::Options(folder));
    std::string error;
    auto driver = WindowDriver::Create(engine, &error);
    ASSERT_NE(driver, nullptr) << error;
    // A still board of tiles under a soft disc that moves, grows and fades over them, a piece
    // that comes and goes, and a text that changes.
    auto tile = RenderFixture::Solid(Color::Rgb(40, 120, 60), 48, 48);
    for (int i = 0; i < 12; ++i) {
        Object* object = engine.ActiveScene().CreateObject("tile");
        // Four columns and three rows, one unit apart. Integer division picks the row: tile 6 is
        // in column 2 and row 1, at (0.5, 0).
        object->localPosition = {-1.5f + (i % 4), -1.f + (i / 4), 0};
        object->AddComponent<SpriteRenderer>()->sprite = tile;
    }
    Object* disc = engine.ActiveScene().CreateObject("disc");
    auto* discSprite = disc->AddComponent<SpriteRenderer>();
    discSprite->sprite = RenderFixture::Solid(Color(0.9f, 0.2f, 0.2f, 0.5f), 64, 64);
    // Order 1 puts the disc over the tiles and below the piece at 2, so a moving, see-through
    // sprite lies between still ones.
    discSprite->sortingOrder = 1;
    Object* piece = engine.ActiveScene().CreateObject("piece");
    piece->localPosition = {1, 1, 0};
    auto* pieceSprite = piece->AddComponent<SpriteRenderer>();
    pieceSprite->sprite = RenderFixture::Solid(Color::Rgb(250, 220, 40), 40, 40);
    pieceSprite->sortingOrder = 2;
    Object* labelObject = engine.ActiveScene().CreateObject("label");
    labelObject->localPosition = {0, -200, 0};
    auto* label = labelObject->AddComponent<TextLabel>();
    label->size = {300, 60};
    label->text = "Turn 0";
    label->outline = true;

    SDL_Window* window = nullptr;
    // Looks for the driver's window by number; SDL gives null for an id that is not in use.
    for (Uint32 id = 1; id < 16 && !window; ++id) {
        window = SDL_GetWindowFromID(id);
    }
    ASSERT_NE(window, nullptr);
    int frame = 0;
    std::vector<Uint32> shown;
    int shownWidth = 0;
    bool shot = false;
    driver->Run(engine, [&](Engine& e) {
        ++frame;
        // Moves come after the board has settled, so that most frames copy the kept picture.
        if (frame > 20 && frame < 60) {
            // Over frames 21 to 59 the disc goes from x = -1.43 to 1.23, grows from 1.02 to 1.78
            // and fades from 0.99 to 0.61. The places it leaves must show the tiles again.
            disc->localPosition.x = -1.5f + 0.07f * (frame - 20);
            disc->localScale = {1 + 0.02f * (frame - 20), 1 + 0.02f * (frame - 20), 1};
            discSprite->color.a = 1 - 0.01f * (frame - 20);
        }
        if (frame % 10 == 0) {
            // Switched at frames 10, 20 and so on up to 60: off, on, off, on, off, on. The piece
            // is therefore visible in the picture compared at the end.
            piece->SetActive(!piece->ActiveSelf());
            label->text = "Turn " + std::to_string(frame / 10);
        }
        // The window still shows the previous frame here. The last change was at frame 60, so that
        // frame and the screenshot taken now are of the same scene. Changing anything after 60
        // without moving this step would break the comparison.
        if (frame == 65) {
            SDL_Surface* surface = SDL_GetWindowSurface(window);
            EXPECT_NE(surface, nullptr);
            if (surface) {
                // Converted so that each pixel is one 32-bit number with known places for red,
                // green and blue, whatever format the window uses. The window's surface belongs to
                // SDL and is not freed here; the copy is.
                SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
                shownWidth = copy->w;
                for (int y = 0; y < copy->h; ++y) {
                    // Rows are found by pitch, which is in bytes and may be more than four times
                    // the width, so any padding stays out of the list.
                    const auto* row = reinterpret_cast<const Uint32*>(
                        static_cast<const Uint8*>(copy->pixels) + y * copy->pitch);
                    shown.insert(shown.end(), row, row + copy->w);
                }
                SDL_FreeSurface(copy);
            }
            shot = e.TakeScreenshot(folder + "/whole.png");
            return false;
        }
        return true;
    });
    ASSERT_TRUE(shot);
    Texture picture;
    const auto bytes = DataFolder::ReadFile(folder + "/whole.png", &error);
    ASSERT_TRUE(bytes && ImageCodec::Decode(*bytes, picture, &error)) << error;
    ASSERT_EQ(shownWidth, picture.Width());
    // With the widths equal as well, this keeps every index in the loop below within the list.
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(picture.Width()) * picture.Height());
    int differing = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Uint32 p = shown[static_cast<std::size_t>(y) * shownWidth + x];
            const Rgb whole = RenderFixture::At(picture, x, y);
            // Each pixel that differs adds one. Alpha is left out: 0xFF28783C is read as 40, 120,
            // 60, the colour of a tile. Counting gives a single failure with the total instead of
            // one for each pixel.
            differing += Rgb{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                             static_cast<int>(p & 255)} != whole;
        }
    }
    EXPECT_EQ(differing, 0);
}
