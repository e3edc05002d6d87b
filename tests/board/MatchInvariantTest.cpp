/*
 * Plays whole matches between four computer seats, one for each of twenty seeds, and checks the
 * rules after every frame. PlaceCheck compares the seats' pawn lists with the pawns listed on the
 * squares, and returns a text for whatever disagrees. The test adds checks on the seat count and
 * on runs of non-sixes, and keeps only the first fault with its seed and frame, so that a failure
 * can be played again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "match/Dice.h"
#include "match/Point.h"
#include "menus/EndMenu.h"
#include "tests/board/BoardMatch.h"

namespace {

// Callers add the counts for base and track: 1 is a pawn in play, 0 a finished one, and more than
// 1 a double listing.
int Count(const std::vector<Pawn*>& list, const Pawn* pawn) {
    return static_cast<int>(std::count(list.begin(), list.end(), pawn));
}

// Every pawn is in exactly one place: in its base (or walking back to it), on the track
// (listed on the square of its index and no other, or on none while it steps out of the
// base), or finished (on its finishing square).
class PlaceCheck {
public:
    // Ring squares lie on several routes, so they are reduced to distinct ones first; otherwise a
    // pawn standing on one would be counted once per route.
    explicit PlaceCheck(const std::vector<Player*>& seats) : seats(seats) {
        std::set<const Point*> unique;
        for (const Player* seat : seats) {
            for (Object* w : seat->waypoints) {
                unique.insert(w->GetComponent<Point>());
            }
            pawns.insert(pawns.end(), seat->pawns.begin(), seat->pawns.end());
        }
        squares.assign(unique.begin(), unique.end());
    }

    // What is wrong now, or nothing.
    std::string Fault() {
        // Cleared on each call, as the vectors are members that keep their storage from frame to
        // frame.
        listings.assign(pawns.size(), 0);
        listedOn.assign(pawns.size(), nullptr);
        for (const Point* square : squares) {
            for (const Pawn* pawn : square->playersInPoint) {
                // The pawn's position in the list is its index in both result vectors, so a pawn
                // found on a square must belong to one of the seats given to the constructor.
                auto i = static_cast<std::size_t>(std::find(pawns.begin(), pawns.end(), pawn) -
                                                  pawns.begin());
                ++listings[i];
                listedOn[i] = square;
            }
        }
        std::string fault;
        for (std::size_t i = 0; i < pawns.size(); ++i) {
            const Pawn* pawn = pawns[i];
            const Player* seat = pawn->player;
            const int dead = Count(seat->deadPawns, pawn);
            const int alive = Count(seat->alivePawns, pawn);
            // The count matters as well as the square: a pawn left behind on its previous square
            // has two listings and fails, even if the last one found is right.
            const bool onItsSquare =
                listings[i] == 1 && listedOn[i] == pawn->PointAt(pawn->start_index);
            // Double listing is tested first, so the branches below can take the sum as 0 or 1. A
            // negative start_index on the track means the pawn is still stepping out and may stand
            // on no square. With a sum of 0 it must be on the last index, which is 56 for a route
            // of 57 squares.
            if (dead + alive > 1) {
                fault += pawn->Owner()->name + " is listed in base and on the track; ";
            } else if (dead == 1 && (listings[i] != 0 || !pawn->isDead)) {
                fault += pawn->Owner()->name + " is in base but stands on a square; ";
            } else if (alive == 1 && pawn->start_index >= 0 && !onItsSquare) {
                fault += pawn->Owner()->name + " is on the track at " +
                         std::to_string(pawn->start_index) +
                         " but not listed on that square alone; ";
            } else if (alive == 1 && pawn->start_index < 0 && listings[i] != 0) {
                fault +=
                    pawn->Owner()->name + " is leaving the base but already stands on a square; ";
            } else if (dead + alive == 0 &&
                       (!onItsSquare || pawn->start_index != pawn->RouteLength() - 1)) {
                fault += pawn->Owner()->name + " is finished but not on its finishing square; ";
            }
        }
        return fault;
    }

private:
    std::vector<Player*> seats;
    std::vector<const Pawn*> pawns;
    std::vector<const Point*> squares;
    std::vector<int> listings;
    std::vector<const Point*> listedOn;
};

// The parameter is the seed of the match.
class MatchInvariants : public ::testing::TestWithParam<int> {};

TEST_P(MatchInvariants, FourComputerSeatsPlayToTheEndWithEveryRuleKept) {
    const int seed = GetParam();
    BoardMatch match("ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant",
                     static_cast<std::uint64_t>(seed));
    GameManger& manager = match.Manager();
    // Copied from the end menu, because the manager's own list loses seats as they finish and is
    // empty at the end.
    const std::vector<Player*> seats = EndMenu::instance->players;
    ASSERT_EQ(seats[0]->GetDice()->SixMax, 3);
    PlaceCheck places(seats);
    // A seat looked up for the first time starts at 0 in the three maps.
    std::map<const Player*, int> rolls, sixes, nonSixesInARow;
    std::string firstFault;
    long frames = 0;
    auto check = [&] {
        ++frames;
        // Later faults often follow from the first, so checking stops there and the message names
        // the frame where it began.
        if (!firstFault.empty()) {
            return;
        }
        const std::string where =
            " (seed " + std::to_string(seed) + ", frame " + std::to_string(frames) + ")";
        if (manager.players.size() !=
            static_cast<std::size_t>(manager.numberOfPlayers + manager.numberOfAI)) {
            firstFault = "players has " + std::to_string(manager.players.size()) + " seats" + where;
        } else if (std::string f = places.Fault(); !f.empty()) {
            firstFault = f + where;
        }
        for (const Player* seat : seats) {
            // A changed roll count is taken as one new roll, which is why this has to run after
            // each frame.
            if (seat->stats.rolls == rolls[seat]) {
                continue;
            }
            const bool six = seat->stats.sixes > sixes[seat];
            // The run is counted per seat and carries over from turn to turn: non-six, non-six,
            // six gives 1, 2, 0, while a third non-six in a row gives 3 and is a fault.
            nonSixesInARow[seat] = six ? 0 : nonSixesInARow[seat] + 1;
            rolls[seat] = seat->stats.rolls;
            sixes[seat] = seat->stats.sixes;
            if (nonSixesInARow[seat] >= 3 && firstFault.empty()) {
                firstFault = ColorName(seat->player_color) + " rolled three non-sixes" + where;
            }
        }
    };
    // Covers the state the scene opens in, before the first frame of play, so frame 1 in a message
    // means this call.
    check();
    const bool ended = match.PlayToEnd(4 * 3600, check);
    // Reported ahead of the fatal check below, so a broken rule is still named when it also kept
    // the match from ending.
    EXPECT_EQ(firstFault, "");
    ASSERT_TRUE(ended) << "seed " << seed;
    EXPECT_EQ(manager.ranks.size(), 4u);
    const std::vector<Player*> ranked = Seats(manager.ranks);
    EXPECT_EQ(std::set<Player*>(ranked.begin(), ranked.end()).size(), 4u);
    EXPECT_TRUE(manager.players.empty());
    for (const Player* seat : seats) {
        EXPECT_GT(rolls[seat], 0);
    }
}

// The upper end is left out, so the seeds are 1 to 20.
INSTANTIATE_TEST_SUITE_P(Seeds, MatchInvariants, ::testing::Range(1, 21));

}  // namespace
