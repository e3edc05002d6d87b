#pragma once

#include <nlohmann/json.hpp>

// What a seat did in a match, counted as it happens: the figures of the results panel and the
// match report, kept together so that they can be saved and restored as one record.
struct SeatStats {
    // Rolls made.
    int rolls = 0;
    // Sixes among them, whether rolled or forced.
    int sixes = 0;
    // Sixes the six guarantee forced after too many rolls without one.
    int forcedSixes = 0;
    // Pawns of other seats this seat captured.
    int capturesMade = 0;
    // Pawns of this seat captured by others.
    int capturesSuffered = 0;
    // Rolls that left no legal move, so the turn passed at once.
    int turnsWithoutMove = 0;

    bool operator==(const SeatStats&) const = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SeatStats, rolls, sixes, forcedSixes, capturesMade,
                                   capturesSuffered, turnsWithoutMove)
