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

    // Puts the control over its place, when the place, the camera or the screen has changed
    // (or something else moved the control).
    void Update() override;

private:
    // What the control's place was computed from.
    struct Inputs {
        Vec3 world;
        Vec3 camera;
        float cameraSize = 0;
        int cameraWidth = 0;
        int cameraHeight = 0;
        int canvasWidth = 0;
        int canvasHeight = 0;
        bool operator==(const Inputs&) const = default;
    };

    bool placed = false;
    Inputs placedFrom;
    Vec3 placedAt;
};
