#pragma once

#include <optional>
#include <string>
#include <vector>

#include "match/SeatStats.h"
#include "match/State.h"
#include "platform/engine/Math.h"

// One pawn of a saved match. Its place is the seat's lists and its start_index: in the base
// list (-1), in the track list (on the board), or in neither (finished, on the last square).
struct SavedPawn {
    int start_index = -1;
    int nextWaypointIndex = 0;
    bool canMove = true;
    int priority = 0;
    // Its tap area is on.
    bool tappable = true;
    // Its two markers are shown.
    bool highlight = false;
    bool uniqueHighlight = false;
    // Where the pawn, at its size, and its marker stand.
    Vec3 position;
    Vec3 scale;
    Vec3 marker;
};

// One seat of a saved match, in seating order.
struct SavedSeat {
    // The seat takes part in the match.
    bool inPlay = false;
    bool isAi = false;
    // The character key (empty for a seat out of play).
    std::string character;
    bool notMute = true;
    State state = State::Idle;
    bool hasNextTurn = false;
    // The seat's figures so far.
    SeatStats stats;
    // The die: the six guarantee's count and the face shown (0..5).
    int sixCounter = 0;
    int face = 5;
    // Pawn numbers (positions in the seat's pawns) of deadPawns and alivePawns, in list order.
    std::vector<int> base;
    std::vector<int> track;
    std::vector<SavedPawn> pawns;
};

// A pawn named by its seat (seating order) and its number within the seat.
struct SavedPawnRef {
    int seat = 0;
    int pawn = 0;
    bool operator==(const SavedPawnRef&) const = default;
};

// The pawns standing on one board square, in arrival order. Squares are numbered in the
// order the seats' routes first reach them, seat by seat.
struct SavedSquare {
    int square = 0;
    std::vector<SavedPawnRef> pawns;
};

// Everything the rules hold of a match at rest, to go on from exactly there in another run.
struct MatchSave {
    // Format of the file; a file of another version is refused.
    static constexpr int currentVersion = 1;

    int version = currentVersion;
    // The board chosen (position in the game data's boards).
    int board = 0;
    std::vector<SavedSeat> seats;
    // Seats still racing in turn order, and the seats that finished in finishing order.
    std::vector<int> players;
    std::vector<int> ranks;
    int index = 0;
    int current = 0;
    bool allowRoll = true;
    int diceSideThrown = 0;
    int numberOfPlayers = 0;
    int numberOfAI = 0;
    // Squares with pawns on them.
    std::vector<SavedSquare> squares;
    // The pawn whose picture the squares measure a stack by, if they have looked it up.
    std::optional<SavedPawnRef> firstPawn;
    // The random generator's state.
    std::string random;
    // The match clock now and when the match started.
    double clock = 0;
    double start = 0;
    // Seconds left of the pending turn calls and of the pending computer roll.
    std::vector<double> turnCalls;
    std::optional<double> computerRoll;
    // Length of the last voice line, the delay of the next turn call.
    double voiceWait = 0;

    // The save as JSON text.
    std::string ToText() const;
    // A save read back from its text; nothing, with the reason in why, when the text is not
    // a save of this version with every field of the right kind and in its range.
    static std::optional<MatchSave> FromText(const std::string& text, std::string* why);
};
