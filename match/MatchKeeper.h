#pragma once

#include <cstddef>
#include <vector>

#include "match/MatchSave.h"
#include "platform/engine/Behaviour.h"

class GameManger;
class Object;
class Player;

// Saves the match of its board at every point of rest (a seat waiting for its roll or for
// its choice of a pawn, a computer seat about to roll), once the board has settled, so that a
// match killed with the app goes on from there. A finished or a new match removes the save.
class MatchKeeper : public Behaviour {
public:
    // The board's four seats in seating order.
    std::vector<Player*> seats;

    // Looks for a rest not yet saved and saves it, off the frame.
    void Update() override;

    // Whether the match rests: its seat waits for its roll (a computer seat for its roll to
    // start) or a human seat for its choice, nothing of the last move is still to be played
    // back and nothing on the board is moving.
    bool AtRest(const GameManger& manager);
    // The match as it stands, to be saved.
    static MatchSave Take(const GameManger& manager);

    // How many saves this keeper has asked for (tests).
    int SavesAsked() const { return savesAsked; }

private:
    // The pawns and squares watched for moves under way, taken once.
    std::vector<const Object*> watched;
    // What was saved at this rest: while the match rests, a voice turned on or off or a turn
    // call made changes the save.
    bool saved = false;
    rules::Match savedMatch;
    std::size_t savedTurnCalls = 0;
    int savesAsked = 0;
};
