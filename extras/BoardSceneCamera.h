#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

// Keeps the whole play area (the board with the seats' portraits and dice) on screen and as
// large as the screen allows, at any aspect ratio; refits when the window changes size.
class BoardSceneCamera : public Behaviour {
public:
    // Centre of the play area in the world.
    Vec2 centre;
    // Full size of the play area in world units.
    Vec2 area{9, 9};

    // Half the visible height that fits an area on a screen of the given aspect (width/height).
    static float FittedSize(Vec2 area, float screenAspect);

    // Fits the camera when the scene starts.
    void Start() override;
    // Fits it again when the screen changes size.
    void Update() override;

private:
    void Fit();

    int fittedWidth = 0;
    int fittedHeight = 0;
};
