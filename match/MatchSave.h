#pragma once

#include <optional>
#include <string>
#include <vector>

#include "match/rules/Match.h"

// A match at rest, to go on from exactly there in another run: the rules' match, the board
// it is played on, and the little the scene must know besides (the clocks of what it has
// scheduled, the random generator, what each die shows).
struct MatchSave {
    // Format of the file; a file of another version is refused.
    static constexpr int currentVersion = 2;

    int version = currentVersion;
    // The board chosen (position in the game data's boards).
    int board = 0;
    rules::Match match;
    // The match clock now and when the match started.
    double clock = 0;
    double start = 0;
    // The random generator's state.
    std::string random;
    // Seconds left of the pending turn calls and of the pending computer roll.
    std::vector<double> turnCalls;
    std::optional<double> computerRoll;
    // Length of the last voice line, the delay of the next turn call.
    double voiceWait = 0;
    // Per seat, the face its die shows (0..5).
    std::vector<int> faces;

    bool operator==(const MatchSave&) const = default;

    // The save as JSON text.
    std::string ToText() const;
    // A save read back from its text; nothing, with the reason in why, when the text is not
    // a save of this version with every field of the right kind and in its range. Whether
    // the match fits a board is for rules::CheckMatch.
    static std::optional<MatchSave> FromText(const std::string& text, std::string* why);
    // Whether what the scene keeps fits the match: a computer's roll pending exactly when a
    // computer seat is about to roll, and a state of the random generator. The fault in why
    // otherwise.
    bool Fits(std::string* why) const;
};
