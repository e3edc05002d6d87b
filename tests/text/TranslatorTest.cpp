/*
 * Checks how Translator picks a language, looks texts up, falls back to English and shapes
 * right-to-left text, then holds the catalogues in the locale folder against their template. The
 * chosen language is shared state: Use sets it, and later calls to Tr, TrIn, Text and Current
 * answer by it, so each test calls Use before it looks up a text. The template test goes around
 * Translator's lookup and parses the files with PoCatalogue itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/PoCatalogue.h"
#include "platform/text/RtlShaper.h"
#include "platform/text/Translator.h"

namespace {

const std::string locale = std::string(LUDO_ASSETS_DIR) + "/locale";

// Reads in binary so that the parser gets the bytes unchanged. A file that does not open gives an
// empty text, not an error.
std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The {name} places of a text.
std::set<std::string> Places(const std::string& text) {
    std::set<std::string> places;
    const std::regex place("\\{[a-z]+\\}");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), place);
         it != std::sregex_iterator(); ++it) {
        places.insert(it->str());
    }
    return places;
}

// Speaks English again after each test.
class TranslatorTest : public testing::Test {
protected:
    // A destructor runs even when an assertion has ended the test early, so the next test never
    // starts in a leftover language.
    ~TranslatorTest() override { Translator::Use("en", locale, nullptr); }
};

TEST_F(TranslatorTest, PicksThePreferredLanguageItSpeaks) {
    struct Case {
        std::vector<std::string> preferred;
        const char* picked;
    };
    // The order of preference decides: de-DE and ja have no match, so tr-TR gives tr. Encoding and
    // modifier are ignored, and another region will do, so pt_PT.UTF-8@euro gives pt_BR. With no
    // match at all the answer is en.
    const Case cases[] = {
        {{}, "en"},
        {{"C"}, "en"},
        {{"C.UTF-8", "POSIX"}, "en"},
        {{"hi_IN.UTF-8"}, "hi"},
        {{"ar-EG"}, "ar"},
        {{"pt-BR"}, "pt_BR"},
        {{"pt_PT.UTF-8@euro"}, "pt_BR"},
        {{"es-MX", "fr"}, "es"},
        {{"de-DE", "ja", "tr-TR"}, "tr"},
        {{"de", "nl"}, "en"},
        {{"EN_us"}, "en"},
        {{"ur_PK"}, "ur"},
        {{"bn-BD", "hi"}, "bn"},
        {{"id"}, "id"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translator::Pick(c.preferred), c.picked)
            << (c.preferred.empty() ? "(none)" : c.preferred.front());
    }
}

TEST_F(TranslatorTest, SpeaksTheCatalogueAndFallsBackToEnglish) {
    std::string error;
    ASSERT_TRUE(Translator::Use("fr", locale, &error)) << error;
    EXPECT_EQ(Translator::Current(), "fr");
    EXPECT_EQ(Tr("Main menu"), "Menu principal");
    EXPECT_EQ(Tr("Not a text of the game"), "Not a text of the game");
    // The lookup key is the English text with its places still unfilled; the values go into the
    // translation afterwards.
    EXPECT_EQ(Tr("Rolls {rolls} \u00b7 sixes {sixes}", {{"rolls", "12"}, {"sixes", "3"}}),
              "Lancers 12 \u00b7 six 3");
    // One English word, two senses: the board's look and a computer seat's strength.
    EXPECT_EQ(Tr("Classic"), "Classique");
    EXPECT_EQ(TrIn("level", "Classic"), "Normal");
    EXPECT_EQ(TrIn("level", "Not a text of the game"), "Not a text of the game");
    // Taken while French is in use: the failed Use below still changes the language, to English,
    // so the number must rise.
    const int generation = Translator::Generation();

    // A catalogue that is not there leaves the source texts, and says why.
    EXPECT_FALSE(Translator::Use("hi", "/nowhere", &error));
    EXPECT_NE(error.find("/nowhere/hi.po"), std::string::npos) << error;
    EXPECT_EQ(Tr("Main menu"), "Main menu");
    EXPECT_GT(Translator::Generation(), generation);
    EXPECT_FALSE(Translator::Use("xx", locale, &error));
    EXPECT_EQ(Translator::Current(), "en");
}

TEST_F(TranslatorTest, RightToLeftTextsAreShapedForTheLabel) {
    ASSERT_TRUE(Translator::Use("ar", locale, nullptr));
    EXPECT_TRUE(Translator::RightToLeft());
    const std::string logical = Translator::Text("Results");
    EXPECT_EQ(logical, "\u0627\u0644\u0646\u062a\u0627\u0626\u062c");
    // Visual order, joined letters: the label draws it left to right as it is.
    EXPECT_NE(Tr("Results"), logical);
    EXPECT_EQ(Tr("Results"), ShapeRightToLeft(logical));
    ASSERT_TRUE(Translator::Use("hi", locale, nullptr));
    EXPECT_FALSE(Translator::RightToLeft());
    // Without right-to-left shaping, Tr and Text give the same string.
    EXPECT_EQ(Tr("Results"), Translator::Text("Results"));
}

// Every catalogue offers every text of the template, keeps its {places}, says which language
// it is and that it is machine-made until a speaker has read it, and gettext's own checker
// takes it.
TEST_F(TranslatorTest, EveryCatalogueTranslatesTheWholeTemplate) {
    std::string error;
    const auto pot = PoCatalogue::Parse(Read(locale + "/ludo.pot"), &error);
    ASSERT_TRUE(pot) << error;
    // A template that could not be read would leave nothing to compare, and the loops below would
    // pass without checking a text.
    ASSERT_FALSE(pot->Sources().empty());
    // Where msgfmt is not installed, only its own check is skipped.
    const bool msgfmt = std::system("msgfmt --version >/dev/null 2>&1") == 0;
    for (const Translator::Language& language : Translator::Languages()) {
        const std::string code = language.code;
        if (code == "en") {
            continue;
        }
        const std::string path = locale + "/" + code + ".po";
        const auto po = PoCatalogue::Parse(Read(path), &error);
        ASSERT_TRUE(po) << path << ": " << error;
        EXPECT_EQ(po->HeaderField("Language"), code);
        EXPECT_EQ(po->HeaderField("X-Translation-Status"), "machine-made") << code;
        // The lists are compared in order, so a catalogue must keep the template's sequence too.
        EXPECT_EQ(po->Sources(), pot->Sources()) << code << ": not the template's texts";
        for (const std::string& source : pot->Sources()) {
            // Find gives nullptr for an empty or fuzzy entry, so one left untranslated fails here
            // although Sources lists it. A source with a context is listed as PoCatalogue::Key
            // builds it, so it is looked up without a separate context.
            const std::string* translation = po->Find(source);
            ASSERT_NE(translation, nullptr) << code << ": \"" << source << "\"";
            EXPECT_EQ(Places(*translation), Places(source)) << code << ": \"" << source << "\"";
        }
        if (msgfmt) {
            EXPECT_EQ(std::system(("msgfmt --check -o /dev/null " + path + " 2>/dev/null").c_str()),
                      0)
                << path;
        }
    }
}

}  // namespace
