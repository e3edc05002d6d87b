#include <SDL.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/engine/render/SceneRenderer.h"
#include "platform/engine/ui/TextLabel.h"
#include "tests/render/RenderFixture.h"

namespace {

// A software renderer drawing into a picture in memory, as a window's frame.
struct Picture {
    Picture(int width, int height)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    ~Picture() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    std::vector<std::uint8_t> Bytes() const {
        const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
        return {pixels, pixels + static_cast<std::size_t>(surface->pitch) * surface->h};
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

// The same frames drawn whole, and by a renderer that keeps what settled.
class CompositionTest : public RenderFixture {
protected:
    Picture whole{engine.MainCamera().ScreenWidth(), engine.MainCamera().ScreenHeight()};
    Picture kept{engine.MainCamera().ScreenWidth(), engine.MainCamera().ScreenHeight()};
    SceneRenderer wholeRenderer{whole.renderer, engine};
    SceneRenderer keptRenderer{kept.renderer, engine, true};
};

}  // namespace

TEST_F(CompositionTest, FramesFromTheKeptPictureMatchFramesDrawnWholePixelForPixel) {
    // Half-transparent squares that overlap, a mover between them in drawing order, a label.
    std::vector<SpriteRenderer*> still;
    for (int i = 0; i < 12; ++i) {
        still.push_back(AddSprite(Solid(Color{0.1f * i, 0.5f, 1 - 0.08f * i, 0.6f}, 60, 60),
                                  {-2.5f + 0.45f * i, 0.3f * (i % 3), 0}, i < 8 ? 0 : 2));
    }
    SpriteRenderer* mover = AddSprite(Solid(Color{1, 1, 0, 0.7f}, 40, 40), {-3, -1, 0}, 1);
    AddWidget<TextLabel>({0, 300}, {400, 60})->text = "Tovrine";

    std::size_t mostKept = 0;
    for (int frame = 0; frame < 60; ++frame) {
        mover->Owner()->localPosition.x += 0.1f;
        if (frame == 40) {
            // A settled square that changes is drawn anew, into the kept picture too.
            still[2]->color = Color{1, 0, 0, 1};
        }
        engine.Step(HeadlessDriver::stepSeconds);
        wholeRenderer.Render(engine);
        keptRenderer.Render(engine);
        ASSERT_EQ(kept.Bytes(), whole.Bytes()) << "frame " << frame;
        mostKept = std::max(mostKept, keptRenderer.KeptEntries());
    }
    // The eight squares below the mover came from the kept picture; nothing above it did.
    EXPECT_EQ(mostKept, 8u);
    EXPECT_EQ(wholeRenderer.KeptEntries(), 0u);
}

TEST_F(CompositionTest, SettledEntriesThatChangeGoAndComeBackMatchFramesDrawnWholePixelForPixel) {
    // An opaque board under everything, squares on it, a mirrored square and a stretched
    // one, a mover, and a label on top.
    AddSprite(Solid(Color::Rgb(30, 90, 50), 300, 300), {0, 0, 0}, -1);
    std::vector<SpriteRenderer*> squares;
    for (int i = 0; i < 10; ++i) {
        squares.push_back(AddSprite(Solid(Color{0.1f * i, 0.4f, 0.9f - 0.07f * i, 0.7f}, 40, 40),
                                    {-2 + 0.45f * i, 0.35f * (i % 3), 0}));
    }
    squares[3]->Owner()->localScale = {-1, 1, 1};
    squares[6]->Owner()->localScale = {1.37f, 0.81f, 1};
    SpriteRenderer* mover = AddSprite(Solid(Color{1, 1, 0, 0.6f}, 36, 36), {-3, -0.5f, 0}, 1);
    auto* label = AddWidget<TextLabel>({0, 250}, {300, 50});
    label->text = "Turn 0";

    std::size_t mostKept = 0;
    for (int frame = 0; frame < 90; ++frame) {
        mover->Owner()->localPosition.x += 0.08f;
        if (frame == 40) {
            // Settled squares that change, go and come back: the kept picture follows.
            squares[1]->color = Color{1, 0, 0, 1};
            squares[4]->Owner()->SetActive(false);
        }
        if (frame == 55) {
            squares[4]->Owner()->SetActive(true);
            squares[3]->Owner()->localPosition.y -= 0.3f;
        }
        if (frame % 20 == 0) {
            label->text = "Turn " + std::to_string(frame / 20);
        }
        engine.Step(HeadlessDriver::stepSeconds);
        wholeRenderer.Render(engine);
        keptRenderer.Render(engine);
        ASSERT_EQ(kept.Bytes(), whole.Bytes()) << "frame " << frame;
        mostKept = std::max(mostKept, keptRenderer.KeptEntries());
    }
    EXPECT_GE(mostKept, 11u);
}
