#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class Engine;

// Keeps an interface control at a fixed place of the play area (not of the screen), so that
// it stays by the board at every window shape.
class BoardSceneAnchor : public Behaviour {
public:
    // The place in the world the control stands on.
    Vec3 world;

    // The canvas point over a world point on the engine's screen.
    static Vec2 CanvasPointOf(Engine& engine, const Vec3& world);

    // Puts the control over its place.
    void Update() override;
};
