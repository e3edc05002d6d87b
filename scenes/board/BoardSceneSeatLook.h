#pragma once

#include "platform/engine/Behaviour.h"

class Object;
class Player;

// Tells the seats apart: a small badge by the portrait says whether a person or the computer
// plays the seat, and a seat out of play shows as plainly empty instead of its blank portrait.
// The badges and the empty mark are its own: it shows and hides them only when the seat's
// look changes.
class BoardSceneSeatLook : public Behaviour {
public:
    // The seat.
    Player* seat = nullptr;
    // Badge shown for a human seat.
    Object* humanBadge = nullptr;
    // Badge shown for a computer seat.
    Object* computerBadge = nullptr;
    // Shown over the portrait while the seat is out of play.
    Object* emptyMark = nullptr;

    // Whether the seat takes part in the match (racing or ranked).
    bool InMatch() const;

    // Shows the badge or the empty seat for this frame.
    void LayOut() override;

private:
    // What the badges and the mark were last set for (-1: not set yet).
    int shownLook = -1;
};
