#pragma once

#include <vector>

#include "match/rules/Board.h"
#include "match/rules/Match.h"
#include "match/rules/MatchEvent.h"

// The rules of the match as pure functions over a Match on a Board. Nothing here draws a
// random number, knows a clock or a scene: the die's face and the pick of a pawn brought out
// at random are arguments, so the same actions give the same match everywhere.
namespace rules {

// A new match: every pawn in its base, the seats in play racing in seating order, the seat at
// index (mod the seats in play) to roll. seats gives each seat's kind, character and voice.
Match NewMatch(const Board& board, const std::vector<SeatState>& seats, int index = 0);

// Length of a seat's route.
int RouteLength(const Board& board, int seat);
// The pawns on the square at a route entry of a seat, or nullptr off the route.
const std::vector<PawnRef>* SquareAt(const Board& board, const Match& match, int seat, int entry);

// The tests of one pawn's move by a die value.
// Whether the pawn may move: the target is on its route and not blocked; a pawn in the base
// needs a six (and is never blocked).
bool HasLegalMove(const Board& board, const Match& match, PawnRef pawn, int die);
// Whether the move crosses from the ring into the home column.
bool CanEnterHome(const Board& board, const Match& match, PawnRef pawn, int die);
// Whether the move ends exactly on the finishing square.
bool CanWin(const Board& board, const Match& match, PawnRef pawn, int die);
// Whether the target square is unsafe and held by another seat.
bool CanKill(const Board& board, const Match& match, PawnRef pawn, int die);
// Whether the target square is safe.
bool CanEnterSafe(const Board& board, const Match& match, PawnRef pawn, int die);
// Whether the pawn stands on the last 13 squares of its lap.
bool IsCloseToHome(const Board& board, const Match& match, PawnRef pawn);
// Whether the 7 squares ahead are empty.
bool RoadSafeFront(const Board& board, const Match& match, PawnRef pawn);
// Whether the 7 squares behind are empty.
bool RoadSafeBack(const Board& board, const Match& match, PawnRef pawn);
// Whether some pawn of the seat on the track may move with the die value.
bool HasTrackMove(const Board& board, const Match& match, int seat, int die);

// The pawns the seat to move may choose now (nothing unless a choice is awaited).
std::vector<int> LegalChoices(const Board& board, const Match& match);
// The same into a list of the caller's, which keeps its room from call to call.
void LegalChoices(const Board& board, const Match& match, std::vector<int>& out);

// What a drawn face will be once the six guarantee has had its say, and from how many pawns
// in the base the roll then brings one out at random (0: none), so that the caller draws
// that pick with its own generator before it applies the roll.
struct RollPreview {
    int face = 0;
    bool forced = false;
    int bringOutChoices = 0;
};
RollPreview PreviewRoll(const Board& board, const Match& match, int drawn, bool guarantee);

// The seat to move rolls `drawn` (1 to 6); with guarantee the six guarantee applies (a debug
// roll goes without). pick is the position in the base of the pawn brought out when the roll
// brings one out at random. Appends what happened; false (nothing changed) when the match
// does not wait for a roll or the values are out of range.
bool Roll(const Board& board, Match& match, int drawn, bool guarantee, int pick,
          MatchEvents& events);
// The turn passes to the next seat racing, as after a move without an extra roll.
void HandOn(Match& match, MatchEvents& events);
// The seat to move chooses this pawn. Appends what happened; false (nothing changed) when
// the match does not wait for a choice or the pawn cannot move.
bool Choose(const Board& board, Match& match, int pawn, MatchEvents& events);

}  // namespace rules
