#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "match/rules/ClassicChoice.h"
#include "match/rules/ComputerChoice.h"
#include "match/rules/EasyChoice.h"
#include "match/rules/FourSeatBoard.h"
#include "match/rules/MatchCheck.h"
#include "match/rules/MatchRules.h"
#include "match/rules/StrongChoice.h"
#include "tests/rules/Staging.h"

namespace {

using rules::ComputerLevel;

std::vector<rules::SeatState> Seats(std::vector<ComputerLevel> levels) {
    std::vector<rules::SeatState> seats(4);
    for (std::size_t s = 0; s < levels.size(); ++s) {
        seats[s].kind = SeatKind::Computer;
        seats[s].character = "character" + std::to_string(s);
        seats[s].level = levels[s];
    }
    return seats;
}

// Whole matches of these levels with seeded dice; calls look(match) at every choice.
template <class Look>
void Play(const rules::Board& board, std::vector<ComputerLevel> levels, int matches, Look look) {
    rules::MatchEvents events;
    for (int m = 0; m < matches; ++m) {
        rules::Match match = rules::NewMatch(board, Seats(levels));
        match.seed = 1000 + m;
        std::uint64_t dice = static_cast<std::uint64_t>(m) * 7919;
        while (match.waiting != rules::Waiting::Over) {
            events.clear();
            if (match.waiting == rules::Waiting::Roll) {
                const int face = static_cast<int>(rules::MixBits(++dice) % 6) + 1;
                const auto preview = rules::PreviewRoll(board, match, face, true);
                const int pick =
                    preview.bringOutChoices > 0
                        ? static_cast<int>(rules::MixBits(++dice) %
                                           static_cast<unsigned>(preview.bringOutChoices))
                        : 0;
                ASSERT_TRUE(rules::Roll(board, match, face, true, pick, events));
                continue;
            }
            look(match);
            ASSERT_TRUE(rules::Choose(board, match, rules::ComputerChoice(board, match), events));
        }
    }
}

// The easy seat chooses among the legal moves only, spreads its choices over them, chooses the
// same again for the same match (read back from its JSON too, as a resumed match is), and
// draws differently under another seed.
TEST(ComputerLevels, EasyChoosesAmongTheLegalMovesByTheMatchAlone) {
    const rules::Board board = rules::FourSeatBoard();
    std::set<std::size_t> positions;
    int choices = 0;
    int otherSeedDiffers = 0;
    Play(board, {ComputerLevel::Easy, ComputerLevel::Easy, ComputerLevel::Easy}, 20,
         [&](const rules::Match& match) {
             const std::vector<int> legal = rules::LegalChoices(board, match);
             const int pawn = rules::EasyChoice(board, match);
             const auto found = std::find(legal.begin(), legal.end(), pawn);
             ASSERT_NE(found, legal.end());
             if (legal.size() > 1) {
                 positions.insert(static_cast<std::size_t>(found - legal.begin()));
             }
             EXPECT_EQ(rules::EasyChoice(board, nlohmann::json(match).get<rules::Match>()), pawn);
             rules::Match other = match;
             other.seed += 1;
             otherSeedDiffers += rules::EasyChoice(board, other) != pawn;
             ++choices;
         });
    EXPECT_GT(choices, 200);
    EXPECT_GE(positions.size(), 3u) << "choices spread over the legal moves";
    EXPECT_GT(otherSeedDiffers, choices / 5);
}

// A match with every level at the table ends with every choice legal and every state one the
// rules can reach; the strong choice is the same when asked again.
TEST(ComputerLevels, EveryLevelPlaysAWholeMatchWithLegalChoices) {
    const rules::Board board = rules::FourSeatBoard();
    int strong = 0;
    Play(
        board,
        {ComputerLevel::Strong, ComputerLevel::Easy, ComputerLevel::Classic, ComputerLevel::Strong},
        1, [&](const rules::Match& match) {
            std::string why;
            ASSERT_TRUE(rules::CheckMatch(board, match, &why)) << why;
            if (match.seats[static_cast<std::size_t>(match.current)].level ==
                    ComputerLevel::Strong &&
                ++strong <= 12) {
                const std::vector<int> legal = rules::LegalChoices(board, match);
                const int pawn = rules::StrongChoice(board, match);
                EXPECT_NE(std::find(legal.begin(), legal.end(), pawn), legal.end());
                EXPECT_EQ(rules::StrongChoice(board, match), pawn);
            }
        });
    EXPECT_GT(strong, 12);
}

// Positions of two seats where the classic order makes the poorer move: the strong seat keeps
// a pawn off the square just ahead of an opponent, and takes a capture over a plain step.
TEST(ComputerLevels, StrongAvoidsNeedlessExposureAndTakesCaptures) {
    const rules::Board board = rules::FourSeatBoard();
    struct Case {
        const char* what;
        // Seat 0's pawns 0 and 1, seat 1's pawn 0 (route entries), the die.
        int mine0;
        int mine1;
        int theirs;
        int die;
        int strong;
    };
    const std::vector<Case> cases = {
        // Pawn 1 to square 25, two ahead of seat 1's pawn on 23; pawn 0 to the safe square 8.
        {"safe square over exposure", 3, 20, 10, 5, 0},
        // Pawn 0 to square 14, where seat 1's pawn stands just out of its base.
        {"capture over a plain step", 10, 40, 1, 4, 0},
    };
    for (const Case& c : cases) {
        rules::Match match =
            rules::NewMatch(board, Seats({ComputerLevel::Strong, ComputerLevel::Classic}));
        PutOnRoute(board, match, 0, 0, c.mine0);
        PutOnRoute(board, match, 0, 1, c.mine1);
        PutOnRoute(board, match, 1, 0, c.theirs);
        match.die = c.die;
        match.waiting = rules::Waiting::Choice;
        std::string why;
        ASSERT_TRUE(rules::CheckMatch(board, match, &why)) << c.what << ": " << why;
        EXPECT_EQ(rules::StrongChoice(board, match), c.strong) << c.what;
        EXPECT_NE(rules::ClassicChoice(board, match), c.strong) << c.what << ": no contrast";
    }
}

}  // namespace
