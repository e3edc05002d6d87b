#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sprite.h"

class BoxCollider2D;
class SpriteRenderer;

// The race's die: a tap throws it for the player whose turn the indicators show. It shows
// random faces with the roll sound, then sets the throw and lets that player's token walk.
// It takes no tap while it rolls, while a token walks or once the race is won.
class RaceDice : public Behaviour {
public:
    // Seconds each face shows while the die rolls.
    static constexpr double FaceSeconds = 0.05;
    // Faces shown by one roll, the last one being the throw.
    static constexpr int FacesPerRoll = 11;

    // The six faces: entry k shows k + 1.
    std::vector<SpritePtr> faces;

    // Whether a tap would throw now.
    bool CanThrow() const;

    // Shows the six.
    void Start() override;
    // Takes taps only while it can throw.
    void Update() override;
    // Throws for the player to move, if it can.
    void OnTap() override;

private:
    Routine Roll(int player);
    void ShowFace(int face);

    SpriteRenderer* picture = nullptr;
    BoxCollider2D* collider = nullptr;
    bool rolling = false;
    bool ready = false;
};
