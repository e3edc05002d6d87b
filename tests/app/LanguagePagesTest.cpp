#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/text/Translator.h"
#include "tests/app/LudoProcess.h"

namespace {

// Width and height of a PNG file from its header, or 0 x 0.
std::pair<int, int> PngSize(const std::string& path) {
    const std::string bytes = ReadWhole(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) {
        return {0, 0};
    }
    auto word = [&](std::size_t at) {
        int value = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
        }
        return value;
    };
    return {word(16), word(20)};
}

// ASCII letters in lower case; every other byte as it is.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Whether the OCR engine and its data for a language are on the machine.
bool CanRead(const std::string& language) {
    return std::system(("tesseract --list-langs 2>/dev/null | grep -qx " + language).c_str()) == 0;
}

// What the OCR engine reads in a picture.
std::string Read(const std::string& picture, const std::string& language, const TempDir& folder) {
    const std::string out = folder / "ocr";
    const std::string command =
        "tesseract '" + picture + "' '" + out + "' -l " + language + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? ReadWhole(out + ".txt") : std::string();
}

// The settings page of each Latin-script language, read back by OCR: every word of its
// captions is there as the catalogue writes it (the captions are dark text on the light card;
// the buttons' outlined captions, and the language's caption, which the engine reads together
// with the arrow beside it, are left to the eye).
void ExpectSettingsReadAsCatalogues(const std::string& kept) {
    const std::pair<const char*, const char*> latin[] = {{"en", "eng"},    {"es", "spa"},
                                                         {"pt_BR", "por"}, {"fr", "fra"},
                                                         {"id", "ind"},    {"tr", "tur"}};
    const char* captions[] = {"Settings",
                              "Sound effects",
                              "Music",
                              "Vibration",
                              "Speed of play",
                              "Normal",
                              "House rules",
                              "Six guarantee",
                              "Three sixes lose the turn",
                              "Capture gives an extra roll",
                              "Exact roll to finish"};
    for (const auto& [code, ocr] : latin) {
        const std::string picture = kept + "/settings-" + code + ".png";
        if (!CanRead(ocr) || !std::filesystem::exists(picture)) {
            std::cout << "OCR of " << code << " skipped: no tesseract-ocr with " << ocr
                      << " data, or no picture\n";
            continue;
        }
        TempDir folder;
        // The engine mistakes the case of a first letter now and then: compared without it.
        const std::string read = Lower(Read(picture, ocr, folder));
        ASSERT_TRUE(Translator::Use(code, std::string(LUDO_ASSETS_DIR) + "/locale", nullptr));
        for (const char* caption : captions) {
            std::istringstream words(Translator::Text(caption));
            for (std::string word; words >> word;) {
                word = Lower(word);
                EXPECT_NE(read.find(word), std::string::npos)
                    << code << ": \"" << word << "\" of \"" << caption << "\" not read in:\n"
                    << read;
            }
        }
    }
    Translator::Use("en", std::string(LUDO_ASSETS_DIR) + "/locale", nullptr);
}

// The main menu, the settings page and the results panel in every language, as a player of
// it sees them at 540 x 960; the pictures are kept in language-pages/ of the test's folder
// for a look, and the settings page of each Latin-script language is read back by OCR. That
// every letter has its glyph is CatalogueGlyphs' test.
TEST(LanguagePages, MenuSettingsAndResultsShowInEveryLanguage) {
    const std::string kept = std::filesystem::absolute("language-pages").string();
    std::filesystem::create_directories(kept);
    const auto& languages = Translator::Languages();
    for (std::size_t k = 0; k < languages.size(); ++k) {
        const std::string code = languages[k].code;
        TempDir folder;
        std::ofstream(folder / "settings.json") << "{\"Language\": " << k << "}\n";
        std::ofstream(folder / "menu.txt")
            << "until-scene MainMenu 20\nwait 0.5\nscreenshot " << kept << "/menu-" << code
            << ".png\ntap SettingsButton\nwait 0.5\nscreenshot " << kept << "/settings-" << code
            << ".png\nquit\n";
        const LudoRun menu = RunLudo(folder, {"--headless", "--network", "offline", "--data-dir",
                                              folder.path, "--script", folder / "menu.txt"});
        EXPECT_EQ(menu.status, 0) << code << ": " << menu.err;
        std::ofstream(folder / "results.txt")
            << "until-visible ResultsPanel 3000\nwait 3\nscreenshot " << kept << "/results-" << code
            << ".png\nquit\n";
        const LudoRun results = RunLudo(
            folder, {"--headless", "--network", "offline", "--data-dir", folder.path, "--scene",
                     "BoardScene", "--seed", "5", "--seats", "ai:tovrine,off,ai:vessaly,off",
                     "--rules", "three-sixes=on", "--script", folder / "results.txt"});
        EXPECT_EQ(results.status, 0) << code << ": " << results.err;
        for (const char* page : {"menu", "settings", "results"}) {
            EXPECT_EQ(PngSize(kept + "/" + page + "-" + code + ".png"), std::make_pair(540, 960))
                << page << " " << code;
        }
    }
    ExpectSettingsReadAsCatalogues(kept);
}

}  // namespace
