#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match/Point.h"
#include "match/rules/MatchRules.h"
#include "tests/board/BoardMatch.h"

namespace {

using rules::EventKind;

// The roll or choice that gave these events, applied again to a match: a roll by its face
// (a non-six when the six guarantee forced it) and the place in the base of the pawn it
// brought out; a choice by its pawn.
bool Replay(const rules::Board& board, rules::Match& match, const rules::MatchEvents& taken,
            rules::MatchEvents& events) {
    const rules::MatchEvent& first = taken.front();
    if (first.kind != EventKind::Rolled) {
        return rules::Choose(board, match, first.pawn, events);
    }
    int pick = 0;
    if (taken.size() > 1 && taken[1].kind == EventKind::BroughtOut) {
        const auto& base = match.seats[static_cast<std::size_t>(first.seat)].base;
        pick = static_cast<int>(std::find(base.begin(), base.end(), taken[1].pawn) - base.begin());
    }
    return rules::Roll(board, match, first.forced ? 1 : first.value, true, pick, events);
}

// The pawn numbers of a list of the seat's pawns.
std::vector<int> Numbers(const Player& seat, const std::vector<Pawn*>& pawns) {
    std::vector<int> out;
    for (const Pawn* pawn : pawns) {
        out.push_back(static_cast<int>(std::find(seat.pawns.begin(), seat.pawns.end(), pawn) -
                                       seat.pawns.begin()));
    }
    return out;
}

// Whether the seats and their squares show the rules' match: between moves (nothing left to
// play back, no pawn walking, home or away) every list is the match's.
std::string Mirrors(const GameManger& manager) {
    if (!manager.playback.empty() || manager.returnsInProgress > 0) {
        return "";
    }
    for (std::size_t s = 0; s < manager.seating.size(); ++s) {
        const Player& seat = *manager.seating[s].Get();
        const rules::SeatState& state = manager.match.seats[s];
        if (seat.state == State::Movement || !state.InPlay()) {
            continue;
        }
        if (Numbers(seat, seat.deadPawns) != state.base ||
            Numbers(seat, seat.alivePawns) != state.track) {
            return "seat " + std::to_string(s) + "'s lists";
        }
        for (std::size_t p = 0; p < seat.pawns.size(); ++p) {
            const Pawn& pawn = *seat.pawns[p];
            if (pawn.start_index != state.at[p]) {
                return "seat " + std::to_string(s) + " pawn " + std::to_string(p);
            }
            const Point* square = pawn.PointAt(pawn.start_index);
            if (square && std::count(square->playersInPoint.begin(), square->playersInPoint.end(),
                                     &pawn) != 1) {
                return "the square of seat " + std::to_string(s) + " pawn " + std::to_string(p);
            }
        }
        if (seat.stats != state.stats) {
            return "seat " + std::to_string(s) + "'s figures";
        }
    }
    return "";
}

// A seeded match played through the board scene, with its timings, walks and returns home,
// and the same rolls and choices applied to the rules alone give the same events, one action
// after another, and the same match at the end.
TEST(SceneFollowsRules, ASceneMatchAndTheRulesAloneTellTheSameMatch) {
    for (const char* seats :
         {"ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant", "ai:brixel,off,ai:quellop,off",
          "off,ai:dunsorel,ai:plumco,ai:gorrant"}) {
        BoardMatch match(seats, 11);
        GameManger& manager = match.Manager();
        const rules::Board board = manager.matchBoard;
        rules::Match alone = manager.match;
        std::vector<rules::MatchEvents> taken;
        manager.onRules = [&](const rules::MatchEvents& events) { taken.push_back(events); };
        std::string fault;
        ASSERT_TRUE(match.PlayToEnd(3 * 3600, [&] {
            if (fault.empty()) {
                fault = Mirrors(manager);
            }
        })) << seats;
        EXPECT_EQ(fault, "") << seats << ": the board does not show the match";
        manager.onRules = {};
        ASSERT_GT(taken.size(), 50u);
        rules::MatchEvents events;
        for (std::size_t k = 0; k < taken.size(); ++k) {
            events.clear();
            ASSERT_TRUE(Replay(board, alone, taken[k], events)) << seats << " action " << k;
            ASSERT_EQ(events, taken[k]) << seats << " action " << k;
        }
        EXPECT_EQ(alone, manager.match) << seats;
        EXPECT_EQ(alone.waiting, rules::Waiting::Over);
    }
}

}  // namespace
