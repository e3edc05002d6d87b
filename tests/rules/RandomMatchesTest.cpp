#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "match/rules/ClassicChoice.h"
#include "match/rules/FourSeatBoard.h"
#include "match/rules/MatchCheck.h"
#include "match/rules/MatchRules.h"

namespace {

using rules::EventKind;

// Seats in play by a mask over the four seats (computer seats with their own characters).
std::vector<rules::SeatState> Seats(unsigned mask) {
    std::vector<rules::SeatState> seats(4);
    for (std::size_t s = 0; s < seats.size(); ++s) {
        if (mask & (1u << s)) {
            seats[s].kind = SeatKind::Computer;
            seats[s].character = "character" + std::to_string(s);
        }
    }
    return seats;
}

// The figures the events of a match add up to, per seat.
std::map<int, SeatStats> Counted(const rules::MatchEvents& events) {
    std::map<int, SeatStats> figures;
    for (const rules::MatchEvent& e : events) {
        switch (e.kind) {
            case EventKind::Rolled:
                ++figures[e.seat].rolls;
                figures[e.seat].sixes += e.value == 6 ? 1 : 0;
                figures[e.seat].forcedSixes += e.forced ? 1 : 0;
                break;
            case EventKind::Captured:
                ++figures[e.by].capturesMade;
                ++figures[e.seat].capturesSuffered;
                break;
            case EventKind::NoMove:
                ++figures[e.seat].turnsWithoutMove;
                break;
            default:
                break;
        }
    }
    return figures;
}

// Many seeded matches on the rules alone, with two, three and four seats (seats off in every
// position), half of the choices at random and half by the classic choice: after every roll
// and choice the match is one the rules can reach (every pawn in one place, no two seats on an
// unsafe square, the seat to move racing...) and reads back from its JSON as it was; at the
// end the ranks are the seats in play and the figures are what the events add up to.
TEST(RandomMatches, HoldTheirInvariantsAfterEveryAction) {
    const rules::Board board = rules::FourSeatBoard();
    const unsigned masks[] = {0xF, 0xE, 0xD, 0xB, 0x7, 0x3, 0x5, 0x9, 0x6, 0xA, 0xC};
    rules::MatchEvents events;
    rules::MatchEvents all;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const unsigned mask = masks[seed % std::size(masks)];
        std::mt19937 random(seed);
        rules::Match match = rules::NewMatch(board, Seats(mask), static_cast<int>(seed));
        all.clear();
        for (int action = 0; match.waiting != rules::Waiting::Over; ++action) {
            ASSERT_LT(action, 20000) << "seed " << seed << ": the match never ends";
            events.clear();
            bool done = false;
            if (match.waiting == rules::Waiting::Roll) {
                const int face = std::uniform_int_distribution<int>(1, 6)(random);
                const auto preview = rules::PreviewRoll(board, match, face, true);
                const int pick =
                    preview.bringOutChoices
                        ? std::uniform_int_distribution<int>(0, preview.bringOutChoices - 1)(random)
                        : 0;
                done = rules::Roll(board, match, face, true, pick, events);
            } else {
                const std::vector<int> legal = rules::LegalChoices(board, match);
                ASSERT_FALSE(legal.empty());
                const int pawn = random() % 2 ? legal[random() % legal.size()]
                                              : rules::ClassicChoice(board, match);
                done = rules::Choose(board, match, pawn, events);
            }
            ASSERT_TRUE(done) << "seed " << seed << " action " << action;
            std::string why;
            ASSERT_TRUE(rules::CheckMatch(board, match, &why))
                << "seed " << seed << " action " << action << ": " << why;
            ASSERT_EQ(nlohmann::json(match).get<rules::Match>(), match);
            all.insert(all.end(), events.begin(), events.end());
        }
        std::vector<int> ranked = match.ranks;
        std::sort(ranked.begin(), ranked.end());
        std::vector<int> inPlay;
        for (int s = 0; s < 4; ++s) {
            if (mask & (1u << s)) {
                inPlay.push_back(s);
            }
        }
        EXPECT_EQ(ranked, inPlay) << "seed " << seed;
        ASSERT_EQ(all.back().kind, EventKind::Over);
        const std::map<int, SeatStats> counted = Counted(all);
        for (int s : inPlay) {
            EXPECT_EQ(match.seats[static_cast<std::size_t>(s)].stats, counted.at(s))
                << "seed " << seed << " seat " << s;
        }
    }
}

// What the rules refuse leaves the match as it was: a roll while a choice is awaited, a
// choice of a pawn that cannot move, anything once the match is over.
TEST(RandomMatches, RefusedActionsChangeNothing) {
    const rules::Board board = rules::FourSeatBoard();
    rules::Match match = rules::NewMatch(board, Seats(0x3));
    rules::MatchEvents events;
    EXPECT_FALSE(rules::Choose(board, match, 0, events)) << "no choice is awaited";
    EXPECT_FALSE(rules::Roll(board, match, 7, true, 0, events)) << "no such face";
    EXPECT_FALSE(rules::Roll(board, match, 6, true, 4, events)) << "no such pawn to bring out";
    EXPECT_EQ(match, rules::NewMatch(board, Seats(0x3)));
    EXPECT_TRUE(events.empty());

    // A six with pawns on the track and in the base asks for a choice.
    ASSERT_TRUE(rules::Roll(board, match, 6, true, 0, events));
    ASSERT_TRUE(rules::Roll(board, match, 6, true, 0, events));
    ASSERT_EQ(match.waiting, rules::Waiting::Choice);
    const rules::Match waiting = match;
    EXPECT_FALSE(rules::Roll(board, match, 3, true, 0, events));
    EXPECT_FALSE(rules::Choose(board, match, 9, events));
    EXPECT_EQ(match, waiting);
}

}  // namespace
