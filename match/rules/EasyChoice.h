#pragma once

#include <cstdint>

#include "match/rules/Board.h"
#include "match/rules/Match.h"

namespace rules {

// The easy computer's choice: one of the legal moves of the seat to move, at random. The
// draw is a hash of the match's seed and the number of rolls made so far, so it takes no
// state of its own, never touches the dice's generator, and a resumed match draws the same.
// -1 when no pawn can move.
int EasyChoice(const Board& board, const Match& match);

// The hash the easy choice draws from (splitmix64's finaliser).
std::uint64_t MixBits(std::uint64_t value);

}  // namespace rules
