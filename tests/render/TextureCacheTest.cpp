#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/render/TextureCache.h"

// Needs no video system: a software renderer on a surface.
class TextureCacheTest : public ::testing::Test {
protected:
    TextureCacheTest()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    ~TextureCacheTest() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    static TexturePtr Picture(int size) { return std::make_shared<Texture>(size, size, "t"); }

    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

TEST_F(TextureCacheTest, KeepsOneCopyPerTextureAndDropsFreedOnes) {
    TextureCache cache(renderer);
    TexturePtr a = Picture(4);
    TexturePtr b = Picture(4);
    SDL_Texture* first = cache.Get(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.Get(a), first);
    EXPECT_NE(cache.Get(b), nullptr);
    EXPECT_EQ(cache.Size(), 2u);
    a.reset();
    // Freed copies are looked for once in a few frames: gone within a sixteenth of frames.
    for (int frame = 0; frame < 16; ++frame) {
        cache.DropFreed();
    }
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.Get(nullptr), nullptr);
    EXPECT_EQ(cache.Get(Picture(0)), nullptr) << "an empty picture has nothing to upload";
}

TEST_F(TextureCacheTest, ResizedPixelsGetACopyOfTheNewSize) {
    TextureCache cache(renderer);
    TexturePtr t = Picture(4);
    cache.Get(t);
    t->SetPixels(8, 2, std::vector<std::uint8_t>(8 * 2 * 4, 255));
    int w = 0;
    int h = 0;
    SDL_QueryTexture(cache.Get(t), nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 2);
}

TEST_F(TextureCacheTest, OpaqueOnlyWhenEveryPixelIs) {
    TextureCache cache(renderer);
    TexturePtr t = Picture(2);
    t->SetPixels(2, 1, {1, 2, 3, 255, 4, 5, 6, 255});
    EXPECT_TRUE(cache.IsOpaque(t));
    t->SetPixels(2, 1, {1, 2, 3, 255, 4, 5, 6, 254});
    EXPECT_FALSE(cache.IsOpaque(t)) << "new pixels are looked at again";
    EXPECT_FALSE(cache.IsOpaque(Picture(0)));
    EXPECT_FALSE(cache.IsOpaque(nullptr));
}
