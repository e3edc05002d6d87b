#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

class Pawn;
class Point;

// A small badge on the top pawn of a stack of one seat's pawns on a square, saying how many
// stand there. The badges (its object's children) are its own: it shows and hides them only
// when the count changes.
class BoardSceneStackCount : public Behaviour {
public:
    // The pawn it rides on (its parent).
    Pawn* pawn = nullptr;

    // How many pawns of the pawn's seat share its square when it is the last of them to have
    // arrived there; 0 otherwise (alone, in the base, or not the top of its stack).
    static int StackShown(const Pawn& pawn);

    // Shows the badge for this frame.
    void LayOut() override;

private:
    // The count for a pawn standing on this square (nullptr: none).
    static int StackOn(const Pawn& pawn, const Point* square);

    // The square the pawn stood on when last laid out, and its place on the route.
    Handle<Point> square;
    int squareIndex = -1;
    // The count the badges were last set to (-1: not set yet).
    int shownCount = -1;
};
