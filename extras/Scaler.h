#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

class SpriteRenderer;

// Fits the main camera to the outline of the playing area, so that all of it shows and as
// large as the screen allows: on a screen wider than the outline its height fills the screen,
// on a narrower one its width does. Only the camera's orthographic size is set. A desktop
// window can change size, so it fits again whenever the screen's size changes.
class Scaler : public Behaviour {
public:
    // The sprite whose drawn area (with its scale) must fit on the screen; set by the scene.
    Handle<SpriteRenderer> outline;

    // Half the visible height that fits an outline of this world size on a screen of this
    // many pixels.
    static float FittedSize(int screenWidth, int screenHeight, Vec2 outlineSize);

    // Fits the camera when the scene starts.
    void Start() override;
    // Fits it again when the screen has changed size.
    void Update() override;

private:
    void Fit();

    int fittedWidth = 0;
    int fittedHeight = 0;
    bool reported = false;
};
