#pragma once

#include <utility>
#include <vector>

#include "match/SeatStats.h"
#include "match/State.h"

// The names a saved match gives to what it holds, shared by its writer and its reader.
namespace MatchSaveNames {

// The seat's figures by their names in the save.
inline const std::vector<std::pair<const char*, int SeatStats::*>>& StatFields() {
    static const std::vector<std::pair<const char*, int SeatStats::*>> fields = {
        {"rolls", &SeatStats::rolls},
        {"sixes", &SeatStats::sixes},
        {"forcedSixes", &SeatStats::forcedSixes},
        {"capturesMade", &SeatStats::capturesMade},
        {"capturesSuffered", &SeatStats::capturesSuffered},
        {"turnsWithoutMove", &SeatStats::turnsWithoutMove},
    };
    return fields;
}

// The seat's states by their names in the save.
inline const std::vector<std::pair<State, const char*>>& StateNames() {
    static const std::vector<std::pair<State, const char*>> names = {
        {State::Idle, "Idle"}, {State::Selection, "Selection"}, {State::Movement, "Movement"}};
    return names;
}

// A seat's state by its name in the save.
inline const char* StateName(State state) {
    for (const auto& [named, name] : StateNames()) {
        if (named == state) {
            return name;
        }
    }
    return "Idle";
}

}  // namespace MatchSaveNames
