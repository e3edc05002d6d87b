#pragma once

#include <string>

#include "match/rules/Board.h"
#include "match/rules/Match.h"

namespace rules {

// Whether a match is one the rules can reach on this board: seats and pawns that fit it,
// every pawn in exactly one place (its base, the track, or finished on its last square) and
// on the square it stands on, no two seats on an unsafe square, the seats racing and ranked
// together being the seats in play, the seat to move racing, and values in their ranges.
// The first fault in why otherwise.
bool CheckMatch(const Board& board, const Match& match, std::string* why);

}  // namespace rules
