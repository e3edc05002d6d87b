/*
 * Picks a pawn in one pass over the seat's track list, weighing each movable pawn against the
 * choice so far. The result depends on the list's order: the first movable pawn is taken without
 * being classed, and later ones must displace it.
 */
#include "match/rules/ClassicChoice.h"

#include <cstddef>

#include "match/rules/MatchRules.h"

namespace rules {

namespace {

// The first class whose test the move passes, 0 to 5, or 6 for an ordinary move.
int ClassOf(const Board& board, const Match& match, PawnRef pawn) {
    const int die = match.die;
    if (CanEnterHome(board, match, pawn, die)) {
        return 0;
    }
    if (IsCloseToHome(board, match, pawn)) {
        return 1;
    }
    if (CanKill(board, match, pawn, die)) {
        return 2;
    }
    if (CanEnterSafe(board, match, pawn, die)) {
        return 3;
    }
    if (!RoadSafeBack(board, match, pawn)) {
        return 4;
    }
    if (CanWin(board, match, pawn, die)) {
        return 5;
    }
    return 6;
}

}  // namespace

int ClassicChoice(const Board& board, const Match& match, std::vector<int>* classes) {
    const int s = match.current;
    const SeatState& seat = match.seats[static_cast<std::size_t>(s)];
    if (match.die == 6 && !seat.base.empty()) {
        return seat.base.front();
    }
    int chosen = -1;
    int chosenClass = 7;
    for (const int q : seat.track) {
        const PawnRef pawn{s, q};
        if (!HasLegalMove(board, match, pawn, match.die)) {
            continue;
        }
        if (chosen < 0) {
            chosen = q;
            chosenClass = 7;
        } else {
            const int c = ClassOf(board, match, pawn);
            // classes is indexed by pawn number and not resized here, so the caller must size it
            // to the seat's pawns.
            if (classes) {
                (*classes)[static_cast<std::size_t>(q)] = c;
            }
            if (c < 6) {
                if (chosenClass > c) {
                    chosen = q;
                    chosenClass = c;
                }
            } else if (seat.at[static_cast<std::size_t>(q)] >=
                       seat.at[static_cast<std::size_t>(chosen)]) {
                // Distance alone decides here, even over a better class: with a class 2 pawn at
                // entry 10 chosen, a class 6 pawn at 12 takes over, and a later class 5 pawn can
                // then win because 6 > 5.
                chosen = q;
                chosenClass = c;
            }
            continue;
        }
        if (classes) {
            (*classes)[static_cast<std::size_t>(q)] = 7;
        }
    }
    return chosen;
}

}  // namespace rules
