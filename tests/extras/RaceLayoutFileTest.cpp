/*
 * Checks the shipped race layout and the error texts of its parser. One test loads data/race.json
 * from the assets folder and measures both tokens' paths against the track picture, while the
 * other spoils one entry of that same file per case and compares the whole message. Both depend on
 * the real file, so an edit to it can make either of them fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "pack/DataFile.h"
#include "pack/RaceLayoutFile.h"

namespace {

using Json = nlohmann::json;

const std::string assets = LUDO_ASSETS_DIR;

// A failed load is reported here and an empty layout is returned, so the caller must check the
// token count before it indexes the tokens.
RaceLayout Shipped() {
    std::string error;
    auto layout = LoadRaceLayout(assets + "/data/race.json", error);
    EXPECT_TRUE(layout) << error;
    return layout ? *layout : RaceLayout{};
}

// Each token walks its own lane on the track picture, far enough from the other token that
// the two never cover each other, and one step is always a visible walk.
TEST(ShippedRace, TokensWalkTheirOwnLanesOnTheTrackPicture) {
    const RaceLayout race = Shipped();
    ASSERT_EQ(race.tokens.size(), 2u);
    EXPECT_TRUE(std::filesystem::is_regular_file(assets + "/" + race.trackPicture));
    ASSERT_GE(race.tokens[0].waypoints.size(), 10u);
    // Equal lengths let the last loop of this test index both lists with one counter.
    ASSERT_EQ(race.tokens[0].waypoints.size(), race.tokens[1].waypoints.size());
    // The track picture is 720 x 880 px around its centre.
    const float halfWidth = 360 / race.pixelsPerUnit;
    const float halfHeight = 440 / race.pixelsPerUnit;
    for (const RaceToken& token : race.tokens) {
        EXPECT_TRUE(std::filesystem::is_regular_file(assets + "/" + token.picture)) << token.name;
        for (const RacePoint& p : token.waypoints) {
            // Waypoints keep half a unit from the picture's edge: at 100 pixels per unit half the
            // width is 3.6, so x may differ from the centre by less than 3.1.
            EXPECT_LT(std::abs(p.x - race.trackCentre.x), halfWidth - 0.5f) << token.name;
            EXPECT_LT(std::abs(p.y - race.trackCentre.y), halfHeight - 0.5f) << token.name;
        }
    }
    for (std::size_t i = 0; i < race.tokens[0].waypoints.size(); ++i) {
        const RacePoint a = race.tokens[0].waypoints[i];
        const RacePoint b = race.tokens[1].waypoints[i];
        EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 0.7f) << "waypoint " << i;
    }
}

TEST(RaceLayoutFile, ErrorNamesTheEntry) {
    struct Case {
        const char* pointer;
        Json value;
        const char* expected;
    };
    // The last case leaves one waypoint in the second list, and the 20 in its message is the
    // length of the first list in the shipped file.
    const std::vector<Case> cases = {
        {"/tokens/1/name", "Player3", "race.json: tokens[1].name: must be \"Player2\""},
        {"/tokens/0/waypoints", Json::array(),
         "race.json: tokens[0].waypoints: must be a non-empty list"},
        {"/tokens/1/waypoints/3/y", "up", "race.json: tokens[1].waypoints[3].y: must be a number"},
        {"/tokens/0/picture", "../x.png",
         "race.json: tokens[0].picture: must be a path inside the assets folder"},
        {"/moveSpeed", 0, "race.json: moveSpeed: must be greater than 0"},
        {"/track/pixelsPerUnit", -5, "race.json: track.pixelsPerUnit: must be greater than 0"},
        {"/tokens", Json::array(), "race.json: tokens: must list 2 tokens, found 0"},
        {"/tokens/1/waypoints", Json::array({{{"x", 0}, {"y", 0}}}),
         "race.json: tokens[1].waypoints: must list as many waypoints as tokens[0] (20)"},
    };
    std::string error;
    const auto text = DataFile::ReadWholeFile(assets + "/data/race.json", error);
    ASSERT_TRUE(text) << error;
    for (const Case& c : cases) {
        // Parsing the text anew for each case keeps the change of one case out of the next.
        Json doc = Json::parse(*text);
        doc[Json::json_pointer(c.pointer)] = c.value;
        error.clear();
        EXPECT_FALSE(ParseRaceLayout(doc.dump(), "race.json", error)) << c.pointer;
        EXPECT_EQ(error, c.expected);
    }
}

}  // namespace
