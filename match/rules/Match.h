#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/rules/ComputerLevel.h"
#include "match/rules/SeatKind.h"
#include "match/rules/SeatStats.h"

namespace rules {

// A pawn named by its seat (seating order) and its number within the seat.
struct PawnRef {
    int seat = 0;
    int pawn = 0;
    bool operator==(const PawnRef&) const = default;
};

// What the match waits for next.
enum class Waiting {
    // The seat to move rolls its die.
    Roll,
    // The seat to move chooses one of the pawns its roll can move.
    Choice,
    // The match is over.
    Over,
};

// One seat of a match.
struct SeatState {
    SeatKind kind = SeatKind::Off;
    // How the seat chooses when the computer plays it.
    ComputerLevel level = ComputerLevel::Classic;
    // The character key (empty for a seat out of play).
    std::string character;
    // Its character's voice lines are played.
    bool voice = true;
    // Per pawn its place on the route: -1 in the base, else the route entry it stands on
    // (a finished pawn stands on the last one).
    std::vector<int> at;
    // Pawn numbers in the base and on the track (left the base, not finished), in the order
    // the rules keep them.
    std::vector<int> base;
    std::vector<int> track;
    // Rolls left before the six guarantee forces a six.
    int sixCounter = 3;
    // When its move ends the seat rolls again.
    bool extraRoll = false;
    // What the seat has done so far.
    SeatStats stats;

    bool InPlay() const { return kind != SeatKind::Off; }
    bool operator==(const SeatState&) const = default;
};

// Everything the rules define of a match, as a value: copied, compared, saved and sent as it
// is. The board it is played on is not part of it (see Board).
struct Match {
    // The board's seats in seating order, those out of play included.
    std::vector<SeatState> seats;
    // Per square number, the pawns standing on it in arrival order: the first holds the
    // square for capture and blocking.
    std::vector<std::vector<PawnRef>> squares;
    // Seats still racing, in turn order, and the seats that finished, in finishing order.
    std::vector<int> players;
    std::vector<int> ranks;
    // Turn counter: the seat to move is players[index mod players racing].
    int index = 0;
    // The seat to move.
    int current = 0;
    // The die value in force (1 while a pawn leaves the base).
    int die = 0;
    Waiting waiting = Waiting::Roll;
    // The match's own seed for the random choices of easy seats (never the dice's).
    int seed = 0;

    bool operator==(const Match&) const = default;
};

NLOHMANN_JSON_SERIALIZE_ENUM(Waiting, {
                                          {Waiting::Roll, "roll"},
                                          {Waiting::Choice, "choice"},
                                          {Waiting::Over, "over"},
                                      })
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PawnRef, seat, pawn)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SeatState, kind, level, character, voice, at, base, track,
                                   sixCounter, extraRoll, stats)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Match, seats, squares, players, ranks, index, current, die,
                                   waiting, seed)

}  // namespace rules
