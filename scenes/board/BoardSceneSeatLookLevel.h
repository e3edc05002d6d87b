#pragma once

#include "match/rules/ComputerLevel.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/KeptComponent.h"

class Object;
class Player;
class TextLabel;

// A computer seat's level (Easy, Classic, Strong) on the board, a label carried by the seat's
// name tag; empty while the seat's computer badge is hidden (a human seat, a seat out of play).
class BoardSceneSeatLookLevel : public Behaviour {
public:
    // The seat whose level it shows.
    Player* seat = nullptr;
    // The seat's computer badge.
    Object* badge = nullptr;

    // The text it shows for the seat now.
    static const char* TextFor(const Player& seat, bool shownBadge);

    // Shows the seat's level (only when a frame is drawn).
    void LayOut() override;

private:
    // What the label was last set to (nullptr: not set yet).
    const char* shownText = nullptr;
    // The language it was written in (Translator::Generation).
    int shownIn = -1;
    KeptComponent<TextLabel> label;
};
