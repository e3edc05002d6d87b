#pragma once

#include "match/rules/Board.h"

namespace rules {

// The classic board as the rules see it: a ring of 52 squares that four seats enter 13 apart,
// each route 57 entries long (51 ring squares, then a home column of six of its own); each
// seat's entry square and the square 8 past it are safe. For tools, tests and benchmarks that
// play on the rules alone.
inline Board FourSeatBoard() {
    Board board;
    board.safe.assign(52 + 4 * 6, false);
    for (int s = 0; s < 4; ++s) {
        Board::Seat seat;
        for (int i = 0; i < 51; ++i) {
            seat.route.push_back((13 * s + i) % 52);
        }
        for (int i = 0; i < 6; ++i) {
            seat.route.push_back(52 + 6 * s + i);
        }
        board.safe[static_cast<std::size_t>(13 * s)] = true;
        board.safe[static_cast<std::size_t>(13 * s + 8)] = true;
        board.seats.push_back(seat);
    }
    return board;
}

}  // namespace rules
