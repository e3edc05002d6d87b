/*
 * Checks how TextPainter finds a font, keeps drawn texts and copes with malformed ones. The
 * fixture gives each painter a software renderer and gathers the error lines logged meanwhile, so
 * tests can count them. A painter is a local of its test and is gone before the fixture destroys
 * the renderer.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/render/TextPainter.h"

// Needs no video system: a software renderer on a surface.
class TextPainterTest : public ::testing::Test {
protected:
    TextPainterTest()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {
        listener = Log::AddListener([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error) {
                errors.emplace_back(line);
            }
        });
    }
    ~TextPainterTest() override {
        // The listener holds this fixture, so it is removed while errors still exists.
        Log::RemoveListener(listener);
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    static TextPainter::Request Text(std::string text, int size = 20) {
        TextPainter::Request request;
        request.text = std::move(text);
        request.pixelSize = size;
        return request;
    }

    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::vector<std::string> errors;
    int listener = 0;
};

TEST_F(TextPainterTest, WithoutAnyFontTextsAreSkippedAfterOneErrorLine) {
    // The last two paths stand in for the system faces, which the other tests reach by leaving
    // them out.
    TextPainter painter(renderer, "/nowhere/ui.ttf", "/nowhere/ui-bold.ttf", "/nowhere/a.ttf",
                        "/nowhere/b.ttf");
    EXPECT_FALSE(painter.HasFont());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(painter.Get(Text("Six")), nullptr);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nowhere/ui.ttf"), std::string::npos);
}

TEST_F(TextPainterTest, MissingPackFontFallsBackToTheSystemFace) {
    TextPainter painter(renderer, "/nowhere/ui.ttf", "/nowhere/ui-bold.ttf");
    ASSERT_TRUE(painter.HasFont()) << "DejaVu is installed with the build tools";
    const TextPainter::Rendered* six = painter.Get(Text("Six"));
    ASSERT_NE(six, nullptr);
    EXPECT_GT(six->width, 10);
    // Each call builds a new Request, so the same pointer shows that texts are found by content;
    // another size is another entry.
    EXPECT_EQ(painter.Get(Text("Six")), six) << "drawn once, kept";
    EXPECT_NE(painter.Get(Text("Six", 40)), six);
    EXPECT_EQ(painter.Get(Text("")), nullptr);
}

TEST_F(TextPainterTest, BrokenUtf8IsDrawnWithoutCrashing) {
    TextPainter painter(renderer, "/nowhere/ui.ttf", "/nowhere/ui-bold.ttf");
    ASSERT_TRUE(painter.HasFont());
    // Opening a painter whose pack fonts are missing may log lines itself, so only lines added
    // after this count.
    const std::size_t errorsBefore = errors.size();
    // Each broken text is still drawn (its bad bytes as replacement marks), with no error.
    for (const char* text : {"\xff\xfe", "caf\xc3", "\xe2\x82", "ok \xc0\xaf"}) {
        SCOPED_TRACE(text);
        const TextPainter::Rendered* drawn = painter.Get(Text(text));
        ASSERT_NE(drawn, nullptr);
        EXPECT_GT(drawn->width, 0);
    }
    EXPECT_EQ(errors.size(), errorsBefore);
    EXPECT_NE(painter.Get(Text("Six")), nullptr) << "the painter still draws good text";
}
