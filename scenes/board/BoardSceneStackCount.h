#pragma once

#include "platform/engine/Behaviour.h"

class Pawn;

// A small badge on the top pawn of a stack of one seat's pawns on a square, saying how many
// stand there.
class BoardSceneStackCount : public Behaviour {
public:
    // The pawn it rides on (its parent).
    Pawn* pawn = nullptr;

    // How many pawns of the pawn's seat share its square when it is the last of them to have
    // arrived there; 0 otherwise (alone, in the base, or not the top of its stack).
    static int StackShown(const Pawn& pawn);

    // Shows the badge for this frame.
    void LayOut() override;
};
