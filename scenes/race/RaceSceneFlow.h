#pragma once

#include "platform/engine/Behaviour.h"

#include <array>
#include <string>

#include "platform/engine/Sprite.h"

class Object;
class WinBanner;

// The race scene's ways out: back to the main menu (the back control, or the back key: Escape
// or the phone's back button) and, once the race is won, the card with the winner and a
// replay control.
class RaceSceneFlow : public Behaviour {
public:
    // Shown once the race is won: covers the turn indicators, carries the replay control.
    Object* winCard = nullptr;
    // The hint to tap the die, hidden once the race is won.
    Object* hint = nullptr;
    // The banner that names the winner's character, and the two characters racing.
    WinBanner* banner = nullptr;
    std::array<std::string, 2> names;
    std::array<SpritePtr, 2> portraits;

    // Leave for the main menu.
    void Back();
    // Start a fresh race.
    void Replay();

    // Goes back on a press of the back key; shows the card once the race is won.
    void Update() override;

private:
    // Shows the banner with the winning character.
    void ShowWinner();

    bool leaving = false;
};
