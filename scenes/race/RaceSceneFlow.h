#pragma once

#include "platform/engine/Behaviour.h"

class Object;

// The race scene's ways out: back to the main menu (the back control, or the back key: Escape
// or the phone's back button) and, once the race is won, the card with the winner and a
// replay control.
class RaceSceneFlow : public Behaviour {
public:
    // Shown once the race is won: covers the turn indicators, carries the replay control.
    Object* winCard = nullptr;
    // The hint to tap the die, hidden once the race is won.
    Object* hint = nullptr;

    // Leave for the main menu.
    void Back();
    // Start a fresh race.
    void Replay();

    // Goes back on a press of the back key; shows the card once the race is won.
    void Update() override;

private:
    bool leaving = false;
};
