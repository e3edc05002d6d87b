#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class Object;
class Player;
class SpriteRenderer;
class TextLabel;

// Says why a roll gave no move ("Need a 6 to leave base", "No pawn can move 5") under the
// "no move" notice, and keeps both over the seat's base, beside its die rather than over the
// face just rolled. It follows the notice that the die's cue shows and fades.
class BoardSceneNoMoveReason : public Behaviour {
public:
    // The seat, its notice (a picture in the world) and the label that gives the reason (on a
    // card, its parent).
    Player* seat = nullptr;
    Object* notice = nullptr;
    TextLabel* label = nullptr;
    // "No move" over the card, in the player's language.
    TextLabel* title = nullptr;

    // The reason for a seat with or without pawns on the track and this value rolled.
    static std::string Reason(bool pawnsOnTrack, int rolled);

    void LayOut() override;

private:
    bool placed = false;
    Vec3 labelAt;
    bool wasShown = false;
};
