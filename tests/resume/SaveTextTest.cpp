#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "match/MatchSave.h"
#include "match/rules/MatchCheck.h"
#include "tests/resume/ResumeBoard.h"

namespace {

// Every save taken from whole matches reads back as the state it was taken from: the match
// through its own JSON conversions, the save's text unchanged by a read and a write, and the
// match one the rules can reach on the board.
TEST(SaveText, SavesOfWholeMatchesReadBackAsTheyWereTaken) {
    for (const char* seats :
         {"ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant", "ai:plumco,off,human:vessaly,ai:gorrant",
          "ai:tovrine:easy,ai:plumco:strong,off,human:gorrant"}) {
        ResumeBoard board(seats, 7);
        int checked = 0;
        for (int saves = 0; !board.Over(); board.Frame()) {
            if (board.Keeper().SavesAsked() == saves) {
                continue;
            }
            saves = board.Keeper().SavesAsked();
            const std::string text = board.SaveText();
            std::string why;
            const auto save = MatchSave::FromText(text, &why);
            ASSERT_TRUE(save) << why;
            EXPECT_EQ(save->ToText(), text) << seats << ", save " << saves;
            EXPECT_EQ(nlohmann::json(save->match).get<rules::Match>(), save->match);
            EXPECT_EQ(save->match, board.Manager().match) << "the save is the match at rest";
            EXPECT_TRUE(rules::CheckMatch(board.Manager().matchBoard, save->match, &why)) << why;
            ++checked;
        }
        EXPECT_GT(checked, 20) << seats;
    }
}

// A save written before the seats had levels reads as classic seats with the seed 0; a level
// the game does not know is refused.
TEST(SaveText, ASaveWithoutLevelsReadsAsClassicSeats) {
    ResumeBoard board("ai:tovrine:strong,ai:plumco,off,ai:vessaly:easy", 5);
    for (long frame = 0; frame < 600; ++frame) {
        board.Frame();
    }
    nlohmann::json text = nlohmann::json::parse(board.SaveText());
    ASSERT_EQ(text["match"]["seats"][0]["level"], "strong");
    for (nlohmann::json& seat : text["match"]["seats"]) {
        seat.erase("level");
    }
    text["match"].erase("seed");
    std::string why;
    const auto save = MatchSave::FromText(text.dump(), &why);
    ASSERT_TRUE(save) << why;
    for (const rules::SeatState& seat : save->match.seats) {
        EXPECT_EQ(seat.level, rules::ComputerLevel::Classic);
    }
    EXPECT_EQ(save->match.seed, 0);

    text["match"]["seats"][1]["level"] = "hard";
    EXPECT_FALSE(MatchSave::FromText(text.dump(), &why));
    EXPECT_NE(why.find("/seats/1/level"), std::string::npos) << why;
}

}  // namespace
