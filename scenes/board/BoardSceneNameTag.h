#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/KeptComponent.h"
#include "platform/engine/Math.h"

class Object;
class Player;
class TextLabel;

// A seat's character name on the board, kept beside the seat's portrait on the interface
// canvas at every screen shape; empty while the seat is out of play.
class BoardSceneNameTag : public Behaviour {
public:
    // The seat whose character it names.
    Player* seat = nullptr;
    // The world object it stands beside.
    Object* anchor = nullptr;
    // Where it stands, in world units from the anchor.
    Vec3 offset;

    // Follows the anchor on screen and shows the seat's current character (only when a frame
    // is drawn: nothing of it serves a headless match).
    void LayOut() override;

private:
    std::string shownKey;
    bool shown = false;
    KeptComponent<TextLabel> label;
};
