/*
 * Plays a seeded match of four computer seats and checks the figures each seat keeps against two
 * separate counts: one read from the log lines, one taken by watching the dice and the current
 * player while the match runs. Log lines are collected from before the board is built until the
 * match ends, and only then are the counts compared. A roll's log line does not say who rolled, so
 * rolls are checked as sums over the seats, captures colour by colour.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "match/Dice.h"
#include "menus/EndMenu.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "scenes/board/BoardSceneMatchEnd.h"
#include "tests/board/BoardMatch.h"

namespace {

// The face a die shows, 1 to 6 (0 for none of the six).
int FaceShown(const GameManger& manager, Player* seat) {
    const auto* face = seat->GetDice()->Owner()->GetComponent<SpriteRenderer>();
    for (std::size_t k = 0; k < manager.diceSides.size(); ++k) {
        // Faces are told by sprite, so a match at index 5 means a six.
        if (face->sprite == manager.diceSides[k]) {
            return static_cast<int>(k) + 1;
        }
    }
    return 0;
}

// What the log of a match says: every roll writes its value, every landing its colour, every
// capture the colour captured.
struct LogCount {
    int rolls = 0;
    int sixes = 0;
    // Rolls with no landing line before the next roll or the end of the log.
    int rollsWithoutALanding = 0;
    std::map<std::string, int> captured;

    void Read(const std::vector<std::string>& lines) {
        bool rolled = false;
        bool landed = false;
        auto endRoll = [&] {
            if (rolled && !landed) {
                ++rollsWithoutALanding;
            }
        };
        for (const std::string& line : lines) {
            if (line.size() == 1 && line[0] >= '1' && line[0] <= '6') {
                // The previous roll is closed before the flags are reset; the first roll has none
                // to close.
                endRoll();
                rolled = true;
                landed = false;
                ++rolls;
                sixes += line == "6" ? 1 : 0;
            } else if (line.starts_with("@@@@@@@@@@Terminated player")) {
                landed = true;
            } else if (line.starts_with("killed ") && line.ends_with(" player pawn")) {
                // The colour sits between 7 leading and 12 trailing characters: "killed Red player
                // pawn" has 22, so 3 are kept, "Red".
                ++captured[line.substr(7, line.size() - 7 - 12)];
            }
        }
        // No later roll closes the last one.
        endRoll();
    }
};

class SeatFigures : public ::testing::TestWithParam<int> {};

// The figures the seats keep match a count taken from the log and one taken by watching the
// board frame by frame: a forced six is a six that the roll's last random face was not, and a
// turn lost to no legal move is a roll after which the turn passes in the same frame.
TEST_P(SeatFigures, MatchTheLogAndWhatThePlayersSaw) {
    std::vector<std::string> lines;
    const int listener =
        Log::AddListener([&lines](Log::Level, std::string_view line) { lines.emplace_back(line); });
    BoardMatch match("ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant",
                     static_cast<std::uint64_t>(GetParam()));
    GameManger& manager = match.Manager();
    const std::vector<Player*> seats = EndMenu::instance->players;
    std::map<Player*, SeatStats> seen;
    std::map<Player*, int> lastFace;
    std::map<Player*, int> rollsSeen;
    Player* turn = manager.current_player.Get();
    const bool ended = match.PlayToEnd(3600, [&] {
        Player* now = manager.current_player.Get();
        for (Player* seat : seats) {
            const int face = FaceShown(manager, seat);
            // A changed roll count marks a new roll. It adds one here however far the count moved,
            // so two rolls between looks would show as a mismatch.
            if (seat->stats.rolls != rollsSeen[seat]) {
                rollsSeen[seat] = seat->stats.rolls;
                SeatStats& s = seen[seat];
                ++s.rolls;
                s.sixes += face == 6 ? 1 : 0;
                // lastFace still holds the face of the previous look: 3 then 6 is a forced six, 6
                // then 6 is not.
                s.forcedSixes += face == 6 && lastFace[seat] != 6 ? 1 : 0;
                // turn is still the previous look's player, so this needs the roll and the passing
                // of the turn to fall between the same two looks.
                s.turnsWithoutMove += seat == turn && now != turn ? 1 : 0;
            }
            lastFace[seat] = face;
        }
        // Moved on after the loop, so that all seats are judged by the same previous turn.
        turn = now;
    });
    // Removed before the assertion can return, as the listener writes to the local lines.
    Log::RemoveListener(listener);
    ASSERT_TRUE(ended);

    LogCount log;
    log.Read(lines);
    SeatStats total;
    for (Player* seat : seats) {
        const SeatStats& s = seat->stats;
        const std::string colour = ColorName(seat->player_color);
        EXPECT_EQ(s.rolls, seen[seat].rolls) << colour;
        EXPECT_EQ(s.sixes, seen[seat].sixes) << colour;
        EXPECT_EQ(s.forcedSixes, seen[seat].forcedSixes) << colour;
        EXPECT_EQ(s.turnsWithoutMove, seen[seat].turnsWithoutMove) << colour;
        // A colour the log never names as captured reads as 0 from the map.
        EXPECT_EQ(s.capturesSuffered, log.captured[colour]) << colour;
        EXPECT_LE(s.forcedSixes, s.sixes) << colour;
        total.rolls += s.rolls;
        total.sixes += s.sixes;
        total.capturesMade += s.capturesMade;
        total.capturesSuffered += s.capturesSuffered;
        total.turnsWithoutMove += s.turnsWithoutMove;
    }
    EXPECT_EQ(total.rolls, log.rolls);
    EXPECT_EQ(total.sixes, log.sixes);
    EXPECT_EQ(total.turnsWithoutMove, log.rollsWithoutALanding);
    EXPECT_EQ(total.capturesMade, total.capturesSuffered);
    EXPECT_GT(total.turnsWithoutMove, 0) << "a match without a lost turn proves little";

    // The report carries the same figures, beside the fields it had before.
    const auto report = nlohmann::json::parse(BoardSceneMatchEnd::ReportText(manager));
    for (const auto& r : report["ranks"]) {
        const Player* seat = match.Seat(r["colour"]);
        EXPECT_EQ(r["rolls"], seat->stats.rolls);
        EXPECT_EQ(r["sixes"], seat->stats.sixes);
        EXPECT_EQ(r["captures"], seat->stats.capturesMade);
        EXPECT_EQ(r["forcedSixes"], seat->stats.forcedSixes);
        EXPECT_EQ(r["capturesSuffered"], seat->stats.capturesSuffered);
        EXPECT_EQ(r["turnsWithoutMove"], seat->stats.turnsWithoutMove);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeatFigures, ::testing::Values(3, 8));

TEST(SeatFigures, ResultsLinesSayWhatTheFiguresAre) {
    SeatStats s;
    s.rolls = 81;
    s.sixes = 30;
    s.forcedSixes = 18;
    s.capturesMade = 2;
    s.capturesSuffered = 1;
    s.turnsWithoutMove = 7;
    EXPECT_EQ(BoardSceneMatchEnd::RollsLine(s),
              "Rolls 81 \u00b7 sixes 30, 18 of them from the three-roll rule");
    EXPECT_EQ(BoardSceneMatchEnd::CapturesLine(s), "Captured 2 \u00b7 lost 1 \u00b7 no move 7");
    // With no forced six the clause about the rule is left out.
    s.forcedSixes = 0;
    EXPECT_EQ(BoardSceneMatchEnd::RollsLine(s), "Rolls 81 \u00b7 sixes 30");
    // The place counts from 0, so 2 reads as third.
    EXPECT_EQ(BoardSceneMatchEnd::WinnerLine("Tovrine", 0), "Tovrine finishes first!");
    EXPECT_EQ(BoardSceneMatchEnd::WinnerLine("Plumco", 2), "Plumco finishes third!");
}

}  // namespace
