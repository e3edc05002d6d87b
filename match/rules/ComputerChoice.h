#pragma once

#include <vector>

#include "match/rules/Board.h"
#include "match/rules/Match.h"

namespace rules {

// The computer's choice for the seat to move, by the seat's level: EasyChoice, ClassicChoice
// or StrongChoice. classes, when given, receives the classic classes of the pawns the classic
// choice looked at (untouched for the other levels). -1 when no pawn can move.
int ComputerChoice(const Board& board, const Match& match, std::vector<int>* classes = nullptr);

}  // namespace rules
