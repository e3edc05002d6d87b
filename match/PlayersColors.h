#pragma once

#include <string>

// A seat's colour; tells seats apart on a shared square.
enum class PlayersColors {
    Red = 0,
    Green = 1,
    Blue = 2,
    Yellow = 3,
};

// The colour's name as the log and the report write it ("Red", "Green", "Blue", "Yellow").
inline std::string ColorName(PlayersColors color) {
    switch (color) {
        case PlayersColors::Red:
            return "Red";
        case PlayersColors::Green:
            return "Green";
        case PlayersColors::Blue:
            return "Blue";
        case PlayersColors::Yellow:
            return "Yellow";
    }
    return "Unknown";
}
