#pragma once

// A seat's phase within its turn.
enum class State {
    // The seat must choose a pawn (a tap, or the computer's choice).
    Selection = 0,
    // The chosen pawn is walking and is advanced once per frame.
    Movement = 1,
    // Nothing happens per frame.
    Idle = 2,
};
