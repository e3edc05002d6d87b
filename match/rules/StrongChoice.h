#pragma once

#include "match/rules/Board.h"
#include "match/rules/Match.h"

namespace rules {

// Rolls the strong computer looks ahead: its own extra rolls and the rolls of the seats
// that follow, each over all six faces.
constexpr int StrongDepth = 3;
// Positions the full look-ahead may reach; a choice that would take more looks one roll less
// far. Keeps the worst choice within its time on a phone.
constexpr long StrongPositions = 12000;

// The strong computer's choice for the seat to move: the move whose position is worth most
// on average over the faces of the next rolls (expectimax: every face of each roll weighs a
// sixth, the seat itself takes its best move, the other seats the classic choice), the
// positions at the end judged by PositionJudge. It reads no die but the one in force, so a
// match replays exactly. -1 when no pawn can move.
int StrongChoice(const Board& board, const Match& match, int depth = StrongDepth);

}  // namespace rules
