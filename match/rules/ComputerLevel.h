#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace rules {

// How a computer seat chooses its pawn: at random among the legal moves, by the classic order
// of preferences, or by looking ahead over the dice of the seats that follow.
enum class ComputerLevel {
    Easy,
    Classic,
    Strong,
};

// The level after this one in the menu's cycle: Easy, Classic, Strong, then Easy again.
inline ComputerLevel NextLevel(ComputerLevel level) {
    switch (level) {
        case ComputerLevel::Easy:
            return ComputerLevel::Classic;
        case ComputerLevel::Classic:
            return ComputerLevel::Strong;
        case ComputerLevel::Strong:
            return ComputerLevel::Easy;
    }
    return ComputerLevel::Classic;
}

// The level's name as a player reads it.
inline const char* LevelName(ComputerLevel level) {
    switch (level) {
        case ComputerLevel::Easy:
            return "Easy";
        case ComputerLevel::Classic:
            return "Classic";
        case ComputerLevel::Strong:
            return "Strong";
    }
    return "Classic";
}

NLOHMANN_JSON_SERIALIZE_ENUM(ComputerLevel, {
                                                {ComputerLevel::Easy, "easy"},
                                                {ComputerLevel::Classic, "classic"},
                                                {ComputerLevel::Strong, "strong"},
                                            })

// The level's key as the command line, the save and the report write it (the table above).
inline std::string LevelKey(ComputerLevel level) {
    return nlohmann::json(level).get<std::string>();
}

// The level a key names; false, leaving level as it is, for a key that names none.
inline bool LevelOfKey(const std::string& key, ComputerLevel* level) {
    const ComputerLevel named = nlohmann::json(key).get<ComputerLevel>();
    if (LevelKey(named) != key) {
        return false;
    }
    *level = named;
    return true;
}

}  // namespace rules
