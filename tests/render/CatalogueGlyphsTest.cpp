/*
 * Checks that the fonts can draw the game's texts in every language. The template catalogue gives
 * the list of source texts; for each language in turn the translator is switched, each source is
 * translated and the painter is asked whether it covers the result. The painter only answers
 * questions here, so a small software surface stands in for a window.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/render/TextPainter.h"
#include "platform/text/PoCatalogue.h"
#include "platform/text/RtlShaper.h"
#include "platform/text/Translator.h"

namespace {

const std::string assets = LUDO_ASSETS_DIR;

// A file that cannot be opened gives an empty string, not an error. Binary mode keeps the bytes as
// they are on disk.
std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every text of every catalogue, as its labels draw it (shaped, places filled with digits),
// has a glyph for each of its letters in the face that draws it, regular and bold: no
// missing-glyph boxes in any language. So have the languages' own names on the settings page.
TEST(CatalogueGlyphs, EveryLanguageIsDrawnWithoutMissingGlyphs) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner block ends the painter's life before the renderer it was built on is
        // destroyed. The two /nowhere paths supply no glyphs, so coverage has to come from
        // elsewhere.
        TextPainter painter(renderer, assets + "/fonts/ui.ttf", assets + "/fonts/ui-bold.ttf",
                            "/nowhere/a.ttf", "/nowhere/b.ttf");
        ASSERT_TRUE(painter.HasFont());
        std::string error;
        const auto pot = PoCatalogue::Parse(Read(assets + "/locale/ludo.pot"), &error);
        ASSERT_TRUE(pot) << error;
        for (const Translator::Language& language : Translator::Languages()) {
            ASSERT_TRUE(Translator::Use(language.code, assets + "/locale", &error)) << error;
            // The name comes straight from the language list, not through a translation call, so a
            // right-to-left one is shaped here first.
            const std::string name =
                language.rightToLeft ? ShapeRightToLeft(language.name) : language.name;
            EXPECT_TRUE(painter.Covers(name, false)) << language.code;
            for (const std::string& source : pot->Sources()) {
                // A text of a context is keyed "context\x04source" (a level's name).
                if (const std::size_t mark = source.find('\x04'); mark != std::string::npos) {
                    // For "a\x04b" the mark is at 1: the context is "a" and the source "b", with
                    // the separator itself dropped.
                    const std::string text = TrIn(source.substr(0, mark), source.substr(mark + 1));
                    EXPECT_TRUE(painter.Covers(text, true)) << language.code << ": " << text;
                    EXPECT_TRUE(painter.Covers(text, false)) << language.code << ": " << text;
                    continue;
                }
                // The values for rolls, sixes and forced hold all ten digits between them. The
                // rule's name is translated too, so it is tested in the current language.
                const std::string text = Tr(source, {{"rolls", "0123"},
                                                     {"sixes", "4567"},
                                                     {"forced", "89"},
                                                     {"made", "1"},
                                                     {"lost", "2"},
                                                     {"none", "3"},
                                                     {"n", "5"},
                                                     {"name", "Tovrine"},
                                                     {"rule", Translator::Text("Six guarantee")}});
                for (const bool bold : {false, true}) {
                    EXPECT_TRUE(painter.Covers(text, bold))
                        << language.code << (bold ? " bold" : "") << ": \"" << text << "\"";
                }
            }
        }
        // Each script is drawn with its own face.
        EXPECT_EQ(TextPainter::ScriptOf("\u0939\u093f\u0928\u094d\u0926\u0940 12"),
                  TextPainter::Script::Devanagari);
        EXPECT_EQ(TextPainter::ScriptOf("Tovrine \u09ac\u09be\u0982\u09b2\u09be"),
                  TextPainter::Script::Bengali);
        // Latin letters do not decide the script when another one is present, even if they come
        // first.
        EXPECT_EQ(TextPainter::ScriptOf("T\u00fcrk\u00e7e \u0627\u0631\u062f\u0648"),
                  TextPainter::Script::Arabic);
        // These are presentation forms, the code points that shaped Arabic text uses in place of
        // the plain letters.
        EXPECT_EQ(TextPainter::ScriptOf("\ufe8d\ufeae"), TextPainter::Script::Arabic);
        EXPECT_EQ(TextPainter::ScriptOf("T\u00fcrk\u00e7e \u00b7 \u2014"),
                  TextPainter::Script::Latin);
        // The loop leaves the last language in force, so English is put back for later tests.
        Translator::Use("en", assets + "/locale", nullptr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
