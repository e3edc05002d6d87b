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
         {"ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant", "ai:plumco,off,human:vessaly,ai:gorrant"}) {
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

}  // namespace
