#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "extras/Scaler.h"
#include "extras/ScreenSize.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

// A picture of this many pixels at 100 pixels per world unit.
SpritePtr Picture(int width, int height) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::make_shared<Texture>(width, height, "outline");
    return sprite;
}

// A scene with an outline sprite (of a world size given by its picture and its scale) and a
// Scaler naming it.
struct Fitted {
    Fitted(int screenWidth, int screenHeight, SpritePtr picture, Vec3 scale = Vec3::One(1)) {
        h.engine.SetScreenSize(screenWidth, screenHeight);
        h.engine.RegisterScene("Fit", [picture, scale](Scene& scene) {
            Object* o = scene.CreateObject("Outline");
            o->localScale = scale;
            auto* sprite = o->AddComponent<SpriteRenderer>();
            sprite->sprite = picture;
            scene.CreateObject("Camera")->AddComponent<Scaler>()->outline =
                sprite->HandleAs<SpriteRenderer>();
        });
        h.engine.LoadScene("Fit");
        h.Frames(1);
    }
    float Size() { return h.engine.MainCamera().orthographicSize; }

    HeadlessEngine h;
};

TEST(Scaler, FitsTheOutlineByItsHeightOnWiderScreensAndByItsWidthOnNarrowerOnes) {
    struct Case {
        int screenWidth, screenHeight;
        int pixelsWide, pixelsHigh;
        Vec3 scale;
        float size;
    };
    const std::vector<Case> cases = {
        // A square outline of 10 x 10: portrait, the width fills (1 / 0.5625 x 5).
        {1080, 1920, 1000, 1000, Vec3::One(1), 8.8889f},
        // Landscape: the height fills.
        {1920, 1080, 1000, 1000, Vec3::One(1), 5},
        // Equal ratios take the height branch.
        {1000, 1000, 1000, 1000, Vec3::One(1), 5},
        {540, 960, 900, 1600, Vec3::One(1), 8},
        // The drawn size counts, scale included: 20 x 6 on a square screen, the width fills.
        {1000, 1000, 200, 600, {10, 1, 1}, 10},
        {1080, 1920, 930, 1390, Vec3::One(1), 9.3f / (1080.f / 1920) * 0.5f},
    };
    for (const Case& c : cases) {
        Fitted fit(c.screenWidth, c.screenHeight, Picture(c.pixelsWide, c.pixelsHigh), c.scale);
        EXPECT_NEAR(fit.Size(), c.size, 1e-3)
            << c.screenWidth << " x " << c.screenHeight << " screen, " << c.pixelsWide << " x "
            << c.pixelsHigh << " px outline";
        EXPECT_NEAR(
            Scaler::FittedSize(c.screenWidth, c.screenHeight,
                               {c.pixelsWide * c.scale.x / 100, c.pixelsHigh * c.scale.y / 100}),
            c.size, 1e-3);
    }
}

TEST(Scaler, SetsTheCameraSizeAloneAndFitsAgainWhenTheWindowChangesSize) {
    Fitted fit(1080, 1920, Picture(1000, 1000));
    Camera& camera = fit.h.engine.MainCamera();
    camera.position = {2, 3, -10};
    EXPECT_NEAR(fit.Size(), 8.8889f, 1e-3);

    fit.h.engine.SetScreenSize(1920, 1080);
    fit.h.Frames(1);
    EXPECT_NEAR(fit.Size(), 5, 1e-4);
    // A size set by someone else stands while the screen keeps its size.
    camera.orthographicSize = 7;
    fit.h.Frames(3);
    EXPECT_EQ(fit.Size(), 7);
    EXPECT_EQ(camera.position, (Vec3{2, 3, -10}));

    fit.h.engine.SetScreenSize(500, 1000);
    fit.h.Frames(1);
    EXPECT_NEAR(fit.Size(), 10, 1e-4);
}

TEST(Scaler, LeavesTheCameraAloneWithoutAnOutlineToFit) {
    for (SpritePtr picture : {SpritePtr{}, Picture(0, 100)}) {
        std::vector<std::string> errors;
        const int id = Log::AddListener([&](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error) {
                errors.emplace_back(line);
            }
        });
        Fitted fit(540, 960, picture);
        fit.h.Frames(2);
        Log::RemoveListener(id);
        EXPECT_EQ(fit.Size(), 5);
        // Said once, not every frame.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Scaler: the outline is missing or has no area"),
                  std::string::npos);
    }
}

TEST(ScreenSize, IsTwiceTheWorldCornerOfTheView) {
    HeadlessEngine h;
    Camera& camera = h.engine.MainCamera();
    h.engine.SetScreenSize(1080, 1920);
    camera.orthographicSize = 8;
    EXPECT_NEAR(ScreenSize::GetScreenToWorldHeight(), 16, 1e-4);
    EXPECT_NEAR(ScreenSize::GetScreenToWorldWidth(), 9, 1e-4);
    // Off the origin they are no longer the visible size.
    camera.position = {1, -2, -10};
    EXPECT_NEAR(ScreenSize::GetScreenToWorldHeight(), 12, 1e-4);
    EXPECT_NEAR(ScreenSize::GetScreenToWorldWidth(), 11, 1e-4);
}

}  // namespace
