#pragma once

#include <string>

#include "match/rules/ComputerLevel.h"
#include "match/rules/SeatKind.h"
#include "platform/engine/Sprite.h"

// One menu seat's choice, carried into the match.
struct PlayerInfo {
    // Who plays the seat: off (not in the match), a person, or the computer.
    SeatKind kind = SeatKind::Off;
    // How the computer plays the seat (a computer seat only).
    rules::ComputerLevel level = rules::ComputerLevel::Classic;
    // Character key (the chosen portrait's name).
    std::string playerName;
    // The chosen portrait.
    SpritePtr image;
    // Not filled and not read; kept with the record.
    SpritePtr nameImage;
};
