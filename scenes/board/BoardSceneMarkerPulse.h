#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"

class Pawn;

// A pawn's move marker (or its stack count) breathing gently while it shows, so that the
// pawns a tap will accept are seen at a glance. It scales only its own object: when the pawn
// is shrunk on a shared square the marker keeps most of its full size, and the pawn's own
// size and place stay as the square lays them out.
class BoardSceneMarkerPulse : public Behaviour {
public:
    // The pawn the marker belongs to (its parent).
    Pawn* pawn = nullptr;
    // Least share of its full size the marker keeps when its pawn is shrunk.
    static constexpr float DefaultLeastShare = 0.75f;
    float leastShare = DefaultLeastShare;
    // Extra size at the top of a breath; 0 keeps the marker still.
    float swell = 0.12f;

    // Seconds of one breath.
    static constexpr float BreathSeconds = 0.9f;

    // The marker's own scale, within its pawn, for a pawn at this share of its rest size and
    // a breath this many seconds in.
    static float ScaleFor(float pawnShare, float seconds, float leastShare, float swell);

    // Restarts the breath when the marker shows again.
    void Start() override;
    // Sets the marker's scale for this frame.
    void LayOut() override;

private:
    double shownAt = 0;
    bool showing = false;
    std::uint64_t lastFrame = 0;
};
