#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class Pawn;
class Player;
class TextLabel;

// "Captured!" popping up over the square of a capture, beside the burst the match spawns
// there. It reads the seats' capture counts and decides nothing.
class BoardSceneCapturePop : public Behaviour {
public:
    // The seats of the board, and the label that pops.
    std::vector<Player*> seats;
    TextLabel* label = nullptr;

    // Seconds the pop shows, the last third fading.
    static constexpr double PopSeconds = 0.9;

    // Notices a capture.
    void Update() override;
    // Places and animates the pop.
    void LayOut() override;

private:
    int captures = -1;
    const Pawn* mover = nullptr;
    double poppedAt = -1;
    Vec3 where;
};
