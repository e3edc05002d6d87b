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

class CompositionTest : public RenderFixture {};

}  // namespace

TEST_F(CompositionTest, FramesFromTheKeptPictureMatchFramesDrawnWholePixelForPixel) {
    const int width = engine.MainCamera().ScreenWidth();
    const int height = engine.MainCamera().ScreenHeight();
    Picture whole(width, height);
    Picture kept(width, height);
    SceneRenderer wholeRenderer(whole.renderer, engine);
    SceneRenderer keptRenderer(kept.renderer, engine, true);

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
