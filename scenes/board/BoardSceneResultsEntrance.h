#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

class Object;

// Lets the results panel arrive after the winning move has been seen: the match shows the
// panel the moment it ends (the ranking and the report are immediate), and this holds it back
// until the last pawn has landed, then the board dims and the card rises in from below, with
// the winner's win line.
class BoardSceneResultsEntrance : public Behaviour {
public:
    // The results panel (the first child of the holder this behaviour sits on).
    Object* panel = nullptr;
    // The card that rises in.
    Object* card = nullptr;

    // Seconds from the end of the match to the panel's arrival: the last hop, then a beat to
    // see the pawn finish.
    static constexpr double DelaySeconds = 0.25 + 0.45;
    // Seconds of the entrance.
    static constexpr double EntranceSeconds = 0.35;

    // Canvas units the card rises.
    static constexpr float RiseDistance = 900;

    // How far the card has risen a share of the way into the entrance (0 to 1): it overshoots
    // a little and settles at 1.
    static float EntranceProgress(float share);

    // Holds the panel back, brings it in and plays the win line.
    void Update() override;

private:
    enum class Phase { Waiting, Held, Entering, Shown };
    void Enter(float share);

    Phase phase = Phase::Waiting;
    double endedAt = 0;
};
