#pragma once

#include <string>
#include <vector>

#include "match/BoardShape.h"
#include "match/MatchSave.h"
#include "match/PlayerInfo.h"
#include "platform/engine/Sprite.h"

class GameManger;
class Object;
class Player;
class Point;

// Takes a match at rest into a MatchSave, checks a save against a board, and puts a save back
// on a freshly loaded board so that the match goes on exactly from where it was saved. The
// seats are always the board's four in seating order.
class MatchSnapshot {
public:
    // The board's squares as a save numbers them: in the order the seats' routes reach them.
    static std::vector<Point*> Squares(const std::vector<Player*>& seats);
    // Whether the seat to move waits for its roll (a computer seat for its roll to start) or a
    // human seat for its choice of a pawn, every other seat idle.
    static bool Waits(const GameManger& manager, const std::vector<Player*>& seats);
    // Whether the match rests: its seat waits for its roll (a computer seat for its roll to
    // start) or a human seat for its choice of a pawn, and nothing of the last move is still
    // under way (a hop, a square's layout, a pawn walking home).
    static bool AtRest(const GameManger& manager, const std::vector<Player*>& seats,
                       const std::vector<const Object*>& watched);
    // What AtRest watches for moves under way: the pawns and the squares, sorted.
    static std::vector<const Object*> Watched(const std::vector<Player*>& seats);
    // The match as it stands, on the board numbered `board`.
    static MatchSave Capture(const GameManger& manager, const std::vector<Player*>& seats,
                             int board);
    // The same with the board's squares as Squares(seats) gives them, taken beforehand.
    static MatchSave Capture(const GameManger& manager, const std::vector<Player*>& seats,
                             const std::vector<Point*>& squares, int board);
    // The shape of the board these seats stand on.
    static BoardShape ShapeOf(const std::vector<Player*>& seats);
    // Whether a save fits a board and is a state the rules can reach at rest; the first fault
    // in why otherwise (a pawn in two places, counts that do not add up...).
    static bool Check(const MatchSave& save, const BoardShape& board, std::string* why);
    // Put a checked save back on the board. choices holds one entry per seat with the
    // portrait of its character; boardPicture paints the board.
    static void Restore(GameManger& manager, const std::vector<Player*>& seats,
                        const MatchSave& save, const std::vector<PlayerInfo>& choices,
                        SpritePtr boardPicture);
};
