#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/PackArrival.h"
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

// The script faces may come after the interface font, with a later part of the pack: a text
// of that script drawn before then is drawn again with its own face once the part is in.
TEST_F(TextPainterTest, AScriptFaceThatArrivesLaterDrawsItsTextsFromThen) {
    const std::string folder =
        std::filesystem::temp_directory_path() / ("ludo-faces-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string pack = LUDO_ASSETS_DIR;
    std::filesystem::copy_file(pack + "/fonts/ui.ttf", folder + "/ui.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string hindi = "\u0936\u0941\u0930\u0942 \u0915\u0930\u0947\u0902";
    PackArrival::Expect(0);
    {
        TextPainter painter(renderer, folder + "/ui.ttf", folder + "/ui.ttf");
        EXPECT_FALSE(painter.Covers(hindi, false));
        ASSERT_NE(painter.Get(Text(hindi)), nullptr);
        std::filesystem::copy_file(pack + "/fonts/ui-deva.ttf", folder + "/ui-deva.ttf");
        painter.EndFrame();
        EXPECT_FALSE(painter.Covers(hindi, false)) << "looked for again only when a part comes";
        PackArrival::Arrive("faces");
        painter.EndFrame();
        EXPECT_TRUE(painter.Covers(hindi, false));
        EXPECT_TRUE(painter.Covers(hindi, true)) << "the regular face stands in for bold";
        EXPECT_NE(painter.Get(Text(hindi)), nullptr);
    }
    PackArrival::Arrive();
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The regular face may come after the bold one: its texts are drawn bold until it is there,
// then with it.
TEST_F(TextPainterTest, TheRegularFaceThatArrivesLaterTakesOverFromTheBoldOne) {
    const std::string folder =
        std::filesystem::temp_directory_path() / ("ludo-regular-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string pack = LUDO_ASSETS_DIR;
    std::filesystem::copy_file(pack + "/fonts/ui-bold.ttf", folder + "/ui-bold.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    PackArrival::Expect(0);
    {
        TextPainter painter(renderer, folder + "/ui.ttf", folder + "/ui-bold.ttf", "/nowhere/a.ttf",
                            "/nowhere/b.ttf");
        ASSERT_TRUE(painter.HasFont());
        const TextPainter::Rendered* early = painter.Get(Text("Play the computer"));
        ASSERT_NE(early, nullptr);
        const int boldWidth = early->width;
        std::filesystem::copy_file(pack + "/fonts/ui.ttf", folder + "/ui.ttf");
        PackArrival::Arrive("menu");
        painter.EndFrame();
        const TextPainter::Rendered* later = painter.Get(Text("Play the computer"));
        ASSERT_NE(later, nullptr);
        EXPECT_LT(later->width, boldWidth);
    }
    PackArrival::Arrive();
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TextPainterTest, AWordWiderThanItsAreaIsDrawnSmallerOnOneLine) {
    TextPainter painter(renderer, "/nowhere/ui.ttf", "/nowhere/ui-bold.ttf");
    ASSERT_TRUE(painter.HasFont());
    TextPainter::Request free = Text("Recommencer", 30);
    const TextPainter::Rendered* natural = painter.Get(free);
    ASSERT_NE(natural, nullptr);
    // A little narrower than the word: smaller, but whole on one line.
    TextPainter::Request tight = free;
    tight.wrapWidth = natural->width * 9 / 10;
    const TextPainter::Rendered* fitted = painter.Get(tight);
    ASSERT_NE(fitted, nullptr);
    EXPECT_LE(fitted->width, tight.wrapWidth);
    EXPECT_LT(fitted->height, natural->height * 3 / 2) << "one line, not the word broken";
    // Far too narrow: no smaller than two thirds of the size, broken as before.
    TextPainter::Request narrow = free;
    narrow.wrapWidth = natural->width / 3;
    const TextPainter::Rendered* broken = painter.Get(narrow);
    ASSERT_NE(broken, nullptr);
    EXPECT_GT(broken->height, natural->height);
    // Words that fit keep their size.
    TextPainter::Request roomy = free;
    roomy.wrapWidth = natural->width + 10;
    EXPECT_EQ(painter.Get(roomy)->height, natural->height);
}

// Lines that would overflow their area's height are drawn smaller until they fit (here the
// caption comes back onto one line); one line, or room enough, keeps its size.
TEST_F(TextPainterTest, LinesTallerThanTheirAreaAreDrawnSmaller) {
    TextPainter painter(renderer, "/nowhere/ui.ttf", "/nowhere/ui-bold.ttf");
    ASSERT_TRUE(painter.HasFont());
    const TextPainter::Rendered* line = painter.Get(Text("Play the computer", 30));
    ASSERT_NE(line, nullptr);
    TextPainter::Request wrapped = Text("Play the computer", 30);
    wrapped.wrapWidth = line->width * 9 / 10;
    const int twoLines = painter.Get(wrapped)->height;
    ASSERT_GT(twoLines, line->height * 3 / 2);
    struct {
        int fitHeight;
        bool smaller;
    } cases[] = {{line->height + 2, true}, {twoLines, false}, {0, false}};
    for (const auto& c : cases) {
        TextPainter::Request request = wrapped;
        request.fitHeight = c.fitHeight;
        const TextPainter::Rendered* drawn = painter.Get(request);
        ASSERT_NE(drawn, nullptr);
        if (c.smaller) {
            EXPECT_LE(drawn->height, c.fitHeight);
            EXPECT_LE(drawn->width, wrapped.wrapWidth);
        } else {
            EXPECT_EQ(drawn->height, twoLines) << "fit height " << c.fitHeight;
        }
    }
    // One line taller than its area is left as it is.
    TextPainter::Request low = Text("Play", 30);
    const int natural = painter.Get(low)->height;
    low.fitHeight = natural / 2;
    EXPECT_EQ(painter.Get(low)->height, natural);
}
