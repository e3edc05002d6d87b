#include "match/rules/StrongChoice.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "match/rules/ClassicChoice.h"
#include "match/rules/MatchRules.h"
#include "match/rules/PositionJudge.h"

namespace rules {

namespace {

// The expectimax over the model: copies of the match, the rules applied to them.
class StrongSearch {
public:
    StrongSearch(const Board& board, int seat) : board(board), judge(board), seat(seat) {}

    // Positions the search may reach before it gives up (0: no limit), and whether it did.
    long limit = 0;
    bool GaveUp() const { return limit > 0 && positions > limit; }
    void Restart(long newLimit) {
        limit = newLimit;
        positions = 0;
    }

    // The pawns worth trying: the legal ones, one of each place (pawns on one square, or in
    // the base, lead to the same position).
    std::vector<int> Candidates(const Match& match) {
        LegalChoices(board, match, legal);
        std::vector<int> out;
        const SeatState& mover = match.seats[static_cast<std::size_t>(match.current)];
        std::vector<int> places;
        for (const int p : legal) {
            const int at = mover.at[static_cast<std::size_t>(p)];
            if (std::find(places.begin(), places.end(), at) == places.end()) {
                places.push_back(at);
                out.push_back(p);
            }
        }
        return out;
    }

    // The worth of choosing this pawn now, with depth rolls to look ahead after it.
    double Choice(const Match& match, int pawn, int depth) {
        ++positions;
        Match next = match;
        events.clear();
        Choose(board, next, pawn, events);
        return Rest(next, depth);
    }

private:
    // A match waiting for a roll (or over).
    double Rest(const Match& match, int depth) {
        if (match.waiting == Waiting::Over || depth == 0 || GaveUp()) {
            return judge.Value(match, seat);
        }
        const RollPreview forced = PreviewRoll(board, match, 1, true);
        if (forced.forced) {
            // The six guarantee: every face drawn is a six.
            return AfterRoll(match, 6, depth);
        }
        double total = 0;
        for (int face = 1; face <= 6; ++face) {
            total += AfterRoll(match, face, depth);
        }
        return total / 6;
    }

    double AfterRoll(const Match& match, int face, int depth) {
        ++positions;
        Match next = match;
        events.clear();
        Roll(board, next, face, true, 0, events);
        if (next.waiting != Waiting::Choice) {
            return Rest(next, depth - 1);
        }
        if (next.current != seat) {
            return Choice(next, ClassicChoice(board, next), depth - 1);
        }
        double best = -1e18;
        for (const int pawn : Candidates(next)) {
            best = std::max(best, Choice(next, pawn, depth - 1));
        }
        return best;
    }

    const Board& board;
    PositionJudge judge;
    int seat;
    MatchEvents events;
    std::vector<int> legal;
    long positions = 0;
};

// The best of the candidates looked at to this depth, or -1 when the search gave up.
int Best(StrongSearch& search, const Match& match, const std::vector<int>& candidates, int depth) {
    int chosen = -1;
    double best = 0;
    for (const int pawn : candidates) {
        const double worth = search.Choice(match, pawn, depth);
        if (search.GaveUp()) {
            return -1;
        }
        if (chosen < 0 || worth > best) {
            chosen = pawn;
            best = worth;
        }
    }
    return chosen;
}

}  // namespace

int StrongChoice(const Board& board, const Match& match, int depth) {
    if (match.waiting != Waiting::Choice) {
        return -1;
    }
    StrongSearch search(board, match.current);
    const std::vector<int> candidates = search.Candidates(match);
    if (candidates.size() <= 1) {
        return candidates.empty() ? -1 : candidates.front();
    }
    // The full depth while it stays within its positions, else one roll less (whose search
    // is a small fraction of it): the limit counts positions, never the clock, so the choice
    // is the same on every machine.
    search.Restart(StrongPositions);
    const int chosen = Best(search, match, candidates, depth);
    if (chosen >= 0 || depth <= 1) {
        return chosen;
    }
    search.Restart(0);
    return Best(search, match, candidates, depth - 1);
}

}  // namespace rules
