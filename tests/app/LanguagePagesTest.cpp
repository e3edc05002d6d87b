#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// The main menu, the settings page and the results panel in every language, as a player of
// it sees them at 540 x 960; the pictures are kept in language-pages/ of the test's folder
// for a look. That every letter has its glyph is CatalogueGlyphs' test.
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
}

}  // namespace
