#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"

class ImageWidget;
class Object;

// Fits the results card to the seats of the match once it ends: a row per ranked seat, the
// title above them and the buttons right below, so that a match of two seats shows no empty
// half card.
class BoardSceneResultsLayout : public Behaviour {
public:
    // The card, its title, the line naming the winner, its rank slots in order and its row of
    // buttons.
    ImageWidget* card = nullptr;
    Object* title = nullptr;
    Object* winner = nullptr;
    std::vector<Object*> slots;
    std::vector<Object*> buttons;
    // The line naming the house rules of a match not played by the classic ones.
    Object* rules = nullptr;

    // Height of the card's parts in canvas units.
    static constexpr float titleSpace = 170;
    static constexpr float rowStep = 116;
    static constexpr float buttonSpace = 140;
    // The room the house rules' line takes over the buttons (up to three lines).
    static constexpr float rulesSpace = 64;

    // Lays the card out for this many ranked seats, with the house rules' line or without.
    void Fit(int rows, bool withRules = false);
    // Fits the card when the match ends.
    void Update() override;

private:
    bool fitted = false;
};
