#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Behaviour.h"

class Object;
class Player;
class Point;

// Saves the match of its board at every point of rest (a seat waiting for its roll or for
// its choice of a pawn, a computer seat about to roll), once the board has settled, so that a
// match killed with the app goes on from there. A finished or a new match removes the save.
class MatchKeeper : public Behaviour {
public:
    // The board's four seats in seating order.
    std::vector<Player*> seats;

    // Looks for a rest not yet saved and saves it, off the frame.
    void Update() override;

    // How many saves this keeper has asked for (tests).
    int SavesAsked() const { return savesAsked; }

private:
    // What changes the save while the match rests: the voices and the number of turn calls
    // still due.
    struct RestSignature {
        std::vector<bool> voices;
        std::size_t turnCalls = 0;
        bool operator==(const RestSignature&) const = default;
    };
    // Fill in the signature of the match as it rests now.
    void TakeSignature(RestSignature& signature) const;

    // The pawns and squares watched for moves under way, and the squares in save order, taken
    // once.
    std::vector<const Object*> watched;
    std::vector<Point*> squares;
    bool saved = false;
    RestSignature savedSignature;
    RestSignature signature;
    int savesAsked = 0;
};
