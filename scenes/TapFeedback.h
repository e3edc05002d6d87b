#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

class Widget;

// Feedback on every control: a press plays a short tap sound and the control dips and comes
// back, also while the match is paused. The sound is one fixed recording played straight on
// the effects channel, so that it never draws from the game's random generator.
class TapFeedback : public Behaviour {
public:
    // Length of the press animation, in real seconds.
    static constexpr double PressSeconds = 0.18;
    // Opacity of a control at the bottom of its dip.
    static constexpr float PressedAlpha = 0.55f;
    // The sound of the "general" set a tap plays (its first recording).
    static constexpr const char* TapSound = "PieceMove";

    // Listens to the presses of the input.
    void Start() override;
    // Brings the pressed control back.
    void LayOut() override;
    void Update() override;

    // A press landed on this control.
    void Press(Widget& widget);
    // Play the tap sound.
    void PlayTap();

private:
    void Ease();

    Handle<Widget> pressed;
    double pressedAt = -1;
};
