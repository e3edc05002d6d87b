#pragma once

#include <vector>

#include "match/rules/Board.h"
#include "match/rules/Match.h"

namespace rules {

// What a position of a match is worth to a seat, for the strong computer's look-ahead: each
// pawn's progress along its route, with a bonus for leaving the base, for the safety of the
// home column and for finishing, less what a pawn on an open square stands to lose to the
// pawns of other seats within one or two rolls behind it; then the seat's worth against the
// others'. Knows the board as its routes and safe squares say, nothing of a scene.
class PositionJudge {
public:
    explicit PositionJudge(const Board& board);

    // The worth of the match to this seat: its own worth less the mean of the other seats in
    // play, with a large bonus for a seat that has finished first.
    double Value(const Match& match, int seat) const;
    // The worth of one seat's pawns and place alone.
    double SeatWorth(const Match& match, int seat) const;
    // The chance that a pawn of this seat standing on this square is captured before the
    // seat's next turn: the other seats racing with pawns one roll (or a six and one more)
    // behind it, or with a pawn to bring out onto it. 0 on a safe square or a block.
    double Danger(const Match& match, int seat, int square) const;

private:
    const Board& board;
    // Per seat, per square number: the route entry of that square on the seat's lap of the
    // ring, or -1.
    std::vector<std::vector<int>> lapEntry;
};

}  // namespace rules
