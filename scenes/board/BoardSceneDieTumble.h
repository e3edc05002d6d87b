#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

// The die tumbling while it rolls: each change of face (the roll's own faces, 0.05 s apart)
// throws it up a little and it lands again, bouncing lower each time, then settles on its
// place. Drawing only: it follows the faces the roll shows and decides nothing.
class BoardSceneDieTumble : public Behaviour {
public:
    // Height of the first bounce, in world units.
    static constexpr float BounceHeight = 0.22f;
    // Seconds a bounce lasts; the roll's faces come every 0.05 s, a bounce spans a few.
    static constexpr double BounceSeconds = 0.18;
    // Seconds without a new face after which the roll is over.
    static constexpr double SettleSeconds = 0.12;

    void LayOut() override;

private:
    const Sprite* shown = nullptr;
    bool placed = false;
    Vec3 rest;
    double rollFrom = -1;
    double lastChange = -1;
};
