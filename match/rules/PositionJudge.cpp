/*
 * Scores a position by adding up each pawn's progress and bonuses, then setting the seat's total
 * against the average of its rivals. Value calls SeatWorth for each seat in play, and SeatWorth
 * asks Danger how likely a pawn on the ring is to be lost. The constructor turns the routes round
 * into a table from square to entry, so Danger can measure distances along a rival's own route.
 * The board is held by reference and must outlive the judge.
 */
#include "match/rules/PositionJudge.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace rules {

namespace {

// Worth in squares of progress: a pawn out of the base (it took a six), a pawn in the home
// column (no one can reach it any more), a pawn finished, and finishing first.
constexpr double OutOfBase = 12;
constexpr double InHomeColumn = 8;
constexpr double Finished = 6;
constexpr double FirstPlace = 1000;
// How much of a pawn's worth its danger costs.
constexpr double DangerWeight = 1.0;

}  // namespace

PositionJudge::PositionJudge(const Board& board) : board(board) {
    for (const Board::Seat& seat : board.seats) {
        std::vector<int> entries(static_cast<std::size_t>(board.Squares()), -1);
        // The home column's entries are left out, so its squares stay -1 in this table and no
        // distance is measured to them.
        const int lastRing = static_cast<int>(seat.route.size()) - 7;
        for (int e = 0; e <= lastRing; ++e) {
            entries[static_cast<std::size_t>(seat.route[static_cast<std::size_t>(e)])] = e;
        }
        lapEntry.push_back(std::move(entries));
    }
}

double PositionJudge::Danger(const Match& match, int seat, int square) const {
    const std::size_t q = static_cast<std::size_t>(square);
    const std::vector<PawnRef>& here = match.squares[q];
    if (board.safe[q] || (here.size() >= 2 && here.front().seat == seat)) {
        return 0;
    }
    double survive = 1;
    for (const int other : match.players) {
        if (other == seat) {
            continue;
        }
        const int target = lapEntry[static_cast<std::size_t>(other)][q];
        if (target < 0) {
            continue;
        }
        const SeatState& state = match.seats[static_cast<std::size_t>(other)];
        // Bit f stands for die face f, so two pawns at the same distance count once. A pawn 8
        // behind needs a six and then a 2, which sets bit 2 of afterSix.
        unsigned faces = 0;
        unsigned afterSix = 0;
        for (const int p : state.track) {
            const int d = target - state.at[static_cast<std::size_t>(p)];
            if (d >= 1 && d <= 6) {
                faces |= 1u << d;
            } else if (d >= 7 && d <= 12) {
                afterSix |= 1u << (d - 6);
            }
        }
        if (target == 0 && !state.base.empty()) {
            faces |= 1u << 6;
        }
        // With pawns 3 and 8 behind, this is 1/6 plus 1/36, or 7/36, leaving a 29/36 chance to
        // survive this rival. Chances against several rivals are multiplied.
        double hit = std::popcount(faces) / 6.0 + std::popcount(afterSix & ~faces) / 36.0;
        survive *= 1 - std::min(hit, 1.0);
    }
    return 1 - survive;
}

double PositionJudge::SeatWorth(const Match& match, int seat) const {
    const SeatState& state = match.seats[static_cast<std::size_t>(seat)];
    const std::vector<int>& route = board.seats[static_cast<std::size_t>(seat)].route;
    const int last = static_cast<int>(route.size()) - 1;
    const int lastRing = last - 6;
    double worth = 0;
    for (const int at : state.at) {
        if (at < 0) {
            continue;
        }
        double pawn = at + OutOfBase;
        if (at == last) {
            pawn += InHomeColumn + Finished;
        } else if (at > lastRing) {
            pawn += InHomeColumn;
        } else {
            // The loss grows with progress: a pawn at entry 20 is worth 32, and a danger of 7/36
            // takes about 6.2 of it.
            pawn -= DangerWeight * pawn * Danger(match, seat, route[static_cast<std::size_t>(at)]);
        }
        worth += pawn;
    }
    if (!match.ranks.empty() && match.ranks.front() == seat) {
        worth += FirstPlace;
    }
    return worth;
}

double PositionJudge::Value(const Match& match, int seat) const {
    double others = 0;
    int count = 0;
    for (std::size_t s = 0; s < match.seats.size(); ++s) {
        // Goes through seats rather than players, so rivals already ranked still count in the
        // average.
        if (static_cast<int>(s) != seat && match.seats[s].InPlay()) {
            others += SeatWorth(match, static_cast<int>(s));
            ++count;
        }
    }
    // A worth of 60 against rivals at 30 and 50 gives 20; with no rivals nothing is subtracted.
    return SeatWorth(match, seat) - (count > 0 ? others / count : 0);
}

}  // namespace rules
