#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sprite.h"

// One board of the main menu's board carousel: the picture the match is played on when the
// carousel stops at this board.
class BoardChoice : public Behaviour {
public:
    // The full board picture.
    SpritePtr picture;
};
