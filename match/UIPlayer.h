#pragma once

#include "match/PlayersColors.h"
#include "match/rules/ComputerLevel.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Sprite.h"

class ImageWidget;

// One seat widget of the main menu; the menu drives it.
class UIPlayer : public Behaviour {
public:
    // The seat takes part.
    bool isActive = false;
    // True for a human seat, false for a computer seat.
    bool isPlayer = true;
    // How the computer plays the seat while it is a computer seat.
    rules::ComputerLevel level = rules::ComputerLevel::Classic;
    // Shows the seat's chosen portrait.
    ImageWidget* image = nullptr;
    // The chosen character's name picture.
    SpritePtr char_name;
    // The widget's background, pulsed while the seat is being edited.
    ImageWidget* background = nullptr;
    // The seat's colour.
    PlayersColors player_color = PlayersColors::Red;
    // Frame picture shown while this seat is being edited.
    SpritePtr highlight;
};
