#pragma once

#include <vector>

#include "match/rules/Board.h"
#include "match/rules/Match.h"

namespace rules {

// The computer's choice for the seat to move, by a fixed order of preferences: a six with
// pawns in the base brings out the first of them; otherwise the movable pawns on the track
// are ranked by class (0 enters the home column, 1 close to home, 2 captures, 3 safe square,
// 4 pawns just behind, 5 finishes, 6 any other move), the first one seen holding class 7
// and a class-6 pawn displacing the choice when it stands at least as far along. -1 when no
// pawn can move. classes, when given, receives the class of each pawn looked at.
int ClassicChoice(const Board& board, const Match& match, std::vector<int>* classes = nullptr);

}  // namespace rules
