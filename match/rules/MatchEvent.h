#pragma once

#include <vector>

namespace rules {

// What happened in a match, in the order it happened; the scene plays these back.
enum class EventKind {
    // seat rolled value (forced: the six guarantee made it a six).
    Rolled,
    // seat brought pawn out of its base onto its entry square.
    BroughtOut,
    // seat's pawn walked from route entry `from` to entry `to`.
    Walked,
    // seat's pawn was captured on square by the seat `by`.
    Captured,
    // seat's pawn reached the safe square.
    Safe,
    // seat's pawn reached its finishing square.
    Finished,
    // seat has no pawn left and took place `value` (0 first); `last`: the one left racing;
    // `to`: the turn counter, set so that the next hand-over goes to the seat after it.
    Ranked,
    // seat must choose a pawn (value: the die in force).
    ChoiceAwaited,
    // seat rolls again.
    ExtraRoll,
    // seat's roll could not be used (pawn: the one pawn tried, or -1).
    NoMove,
    // the turn went from seat to `by`; value is the turn counter.
    TurnPassed,
    // the match is over; ranks in the match's ranks.
    Over,
};

struct MatchEvent {
    EventKind kind = EventKind::Rolled;
    int seat = -1;
    int pawn = -1;
    int from = 0;
    int to = 0;
    int square = -1;
    int by = -1;
    int value = 0;
    bool forced = false;
    bool last = false;
    bool operator==(const MatchEvent&) const = default;
};

using MatchEvents = std::vector<MatchEvent>;

}  // namespace rules
