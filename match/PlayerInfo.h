#pragma once

#include <string>

#include "platform/engine/Sprite.h"

// One menu seat's choice, carried into the match.
struct PlayerInfo {
    // The seat takes part in the match.
    bool isActive = false;
    // Character key (the chosen portrait's name).
    std::string playerName;
    // The chosen portrait.
    SpritePtr image;
    // Not filled and not read; kept with the record.
    SpritePtr nameImage;
    // The seat is played by the computer.
    bool isAi = false;
};
