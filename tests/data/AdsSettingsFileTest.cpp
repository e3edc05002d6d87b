/*
 * Loads ad settings from JSON and checks the values in the shipped file and the errors for broken
 * ones. Each broken text is one valid text with a single edit, written to a temporary folder and
 * read back through AdsSettings::Load.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pack/AdsSettingsFile.h"

namespace {

TEST(AdsSettings, ShippedFileLoads) {
    std::string error;
    auto settings = AdsSettings::Load(std::string(LUDO_ASSETS_DIR) + "/data/ads.json", error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->GameId(), "house-android");
    EXPECT_TRUE(settings->testMode);
    EXPECT_EQ(settings->bannerPosition, BannerPosition::TopCenter);
    EXPECT_EQ(settings->house.closeDelaySeconds, 3);
}

// A broken entry names the file, the entry and the fault.
TEST(AdsSettings, BrokenEntriesAreNamed) {
    const std::string valid =
        R"({"gameIds": {"android": "a", "ios": "i"},
            "interstitialUnitIds": {"android": "a", "ios": "i"},
            "bannerUnitIds": {"android": "a", "ios": "i"}, "testMode": false,
            "bannerPosition": "top", "house": {"clickUrl": "u", "closeDelaySeconds": 3}})";
    // The text "ios": "i" occurs three times and only the first match is replaced, so the third
    // edit takes in "testMode" to hit bannerUnitIds.
    const std::vector<std::pair<std::pair<std::string, std::string>, std::string>> cases = {
        {{"\"top\"", "\"middle\""}, "ads.json: bannerPosition: must be \"top\" or \"bottom\""},
        {{"\"closeDelaySeconds\": 3", "\"closeDelaySeconds\": -1"}, "closeDelaySeconds"},
        {{"\"ios\": \"i\"}, \"testMode\"", "\"ios\": 5}, \"testMode\""}, "bannerUnitIds.ios"},
        {{"\"testMode\": false", "\"testMode\": \"no\""}, "testMode"},
    };
    // mkdtemp overwrites the six X's in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "ludo-ads-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    for (const auto& [edit, expected] : cases) {
        std::string text = valid;
        ASSERT_NE(text.find(edit.first), std::string::npos) << edit.first;
        text.replace(text.find(edit.first), edit.first.size(), edit.second);
        // The temporary stream closes at the end of this statement, so the text is written out
        // before Load opens the file.
        std::ofstream(folder + "/ads.json") << text;
        std::string error;
        EXPECT_FALSE(AdsSettings::Load(folder + "/ads.json", error));
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
    // The unedited text must load, or the failures above would prove nothing about the edits.
    std::string error;
    std::ofstream(folder + "/ads.json") << valid;
    EXPECT_TRUE(AdsSettings::Load(folder + "/ads.json", error)) << error;
    std::filesystem::remove_all(folder);
}

}  // namespace
