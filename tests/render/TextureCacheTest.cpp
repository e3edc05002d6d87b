/*
 * Checks how a cache turns pictures into SDL textures and how long it keeps them. Each test makes
 * its own cache on a small software renderer, asks for copies of shared pictures, then changes or
 * releases those pictures and looks at the cache's size or at which pointer comes back. Frames are
 * imitated by calling DropFreed, the step in which the cache lets go of copies.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/render/TextureCache.h"

// Needs no video system: a software renderer on a surface.
class TextureCacheTest : public ::testing::Test {
protected:
    TextureCacheTest()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    ~TextureCacheTest() override {
        // The renderer draws into the surface and does not own it, so the renderer goes first and
        // the surface is freed separately.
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
    // Releases the test's only reference; the cache must not keep the picture alive by itself. The
    // pointer in first is not used after this.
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
    // Both pictures have 16 pixels, 4 x 4 and then 8 x 2, so the amount of data stays the same and
    // only the width and height tell that the old copy no longer fits.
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

namespace {

// A picture with a different colour at every pixel, so that any scaling fault shows.
TexturePtr Gradient(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // At 8 x 8, (0, 7) and (1, 0) both get red 7, but green tells them apart: 35 against
            // 0. Alpha is never below 128, so no pixel is fully transparent.
            p[0] = static_cast<std::uint8_t>(x * 7 + y);
            p[1] = static_cast<std::uint8_t>(y * 5);
            p[2] = static_cast<std::uint8_t>(x ^ y);
            p[3] = static_cast<std::uint8_t>(128 + (x + y) % 128);
        }
    }
    auto texture = std::make_shared<Texture>(0, 0, "gradient");
    texture->SetPixels(width, height, std::move(rgba));
    return texture;
}

}  // namespace

// Copies scaled to a size no longer drawn are freed after a while; one drawn again is the
// same copy, and a freed picture and one made at its address are told apart.
TEST_F(TextureCacheTest, FreesScaledCopiesNoLongerDrawn) {
    TextureCache cache(renderer);
    ASSERT_TRUE(cache.Prescales());
    TexturePtr still = Gradient(8, 8);
    TexturePtr breathing = Gradient(8, 8);
    const auto draw = [&](const TexturePtr& texture, int size) {
        return cache.GetSized(texture, size, size);
    };
    draw(still, 5);
    SDL_Texture* stillLatest = draw(still, 6);
    draw(breathing, 3);
    draw(breathing, 4);
    // Each scaled size is an entry of its own: 5 and 6 of one picture, 3 and 4 of the other.
    ASSERT_EQ(cache.Size(), 4u);
    EXPECT_EQ(draw(still, 6), stillLatest) << "asked again within the frame: the same copy";
    for (int frame = 0; frame < 200; ++frame) {
        cache.DropFreed();
        draw(breathing, 3);
    }
    EXPECT_EQ(cache.Size(), 1u) << "only the size still drawn is left";
    EXPECT_NE(draw(still, 5), nullptr) << "a freed size asked for again is scaled again";
    EXPECT_EQ(cache.Size(), 2u);
    still.reset();
    // The new picture may land at the old one's address. Clearing up after the freed one must not
    // take away the copy just made for the new one.
    still = Gradient(8, 8);
    SDL_Texture* fresh = draw(still, 5);
    ASSERT_NE(fresh, nullptr);
    for (int frame = 0; frame < 16; ++frame) {
        cache.DropFreed();
    }
    EXPECT_EQ(draw(still, 5), fresh);
}
