#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sprite.h"

// One board of the main menu's board carousel: the picture the match is played on when the
// carousel stops at this board, and the small one the menu shows of it.
class BoardChoice : public Behaviour {
public:
    // The full board picture.
    SpritePtr picture;
    // Its thumbnail, shown in the menu (the full picture streams in later in a browser).
    SpritePtr thumbnail;
};
