#pragma once

#include <cstddef>

#include "match/rules/Board.h"
#include "match/rules/Match.h"

// Put a pawn from its base on a route entry of its seat, as the rules would have put it there.
inline void PutOnRoute(const rules::Board& board, rules::Match& match, int seat, int pawn,
                       int entry) {
    rules::SeatState& state = match.seats[static_cast<std::size_t>(seat)];
    std::erase(state.base, pawn);
    state.track.push_back(pawn);
    state.at[static_cast<std::size_t>(pawn)] = entry;
    const int square =
        board.seats[static_cast<std::size_t>(seat)].route[static_cast<std::size_t>(entry)];
    match.squares[static_cast<std::size_t>(square)].push_back({seat, pawn});
}
