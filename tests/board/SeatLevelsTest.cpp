#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/ui/TextLabel.h"
#include "tests/board/BoardMatch.h"

namespace {

std::string Text(const BoardMatch& match, const std::string& name) {
    const Object* object = match.Named(name);
    return object ? object->GetComponent<TextLabel>()->text : "(no " + name + ")";
}

// The seats' levels from --seats reach the rules, show beside the computer seats' names on the
// board and above their ranks on the results panel, and the report names a level only where it
// is not classic.
TEST(SeatLevels, EachComputerSeatPlaysAndShowsItsLevel) {
    const std::string report = HeadlessEngine::TempFolder() + "/levels.json";
    BoardMatch match("ai:tovrine:strong,ai:plumco:easy,ai:vessaly,off", 9, report);
    const GameManger& manager = match.Manager();
    EXPECT_EQ(manager.match.seats[0].level, rules::ComputerLevel::Strong);
    EXPECT_EQ(manager.match.seats[1].level, rules::ComputerLevel::Easy);
    EXPECT_EQ(manager.match.seats[2].level, rules::ComputerLevel::Classic);
    EXPECT_EQ(Text(match, "Level-Red"), "Strong");
    EXPECT_EQ(Text(match, "Level-Green"), "Easy");
    EXPECT_EQ(Text(match, "Level-Blue"), "Classic");
    EXPECT_EQ(Text(match, "Level-Yellow"), "") << "a seat out of play shows no level";

    ASSERT_TRUE(match.PlayToEnd(3600));
    match.host.Frames(2);
    std::ifstream in(report);
    const nlohmann::ordered_json written = nlohmann::ordered_json::parse(in);
    ASSERT_EQ(written["ranks"].size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const nlohmann::ordered_json& seat = written["ranks"][k];
        const Player* ranked = manager.ranks[k].Get();
        const std::string slot = "RankSlot-" + std::to_string(k + 1) + "-Level";
        EXPECT_EQ(Text(match, slot), rules::LevelName(ranked->level)) << slot;
        if (ranked->level == rules::ComputerLevel::Classic) {
            EXPECT_FALSE(seat.contains("level")) << seat.dump();
        } else {
            EXPECT_EQ(seat["level"], rules::LevelKey(ranked->level));
            // Just after the kind, as a reader of the report finds it.
            EXPECT_EQ(std::next(seat.items().begin(), 3).key(), "level") << seat.dump();
        }
    }
}

}  // namespace
