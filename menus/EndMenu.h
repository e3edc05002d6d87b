#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

class Player;

// The board scene's in-match menu. Holds the scene's seats in seating order, which the
// match setup takes as its seats.
class EndMenu : public Behaviour {
public:
    // The live in-match menu of the board scene.
    static inline Handle<EndMenu> instance;

    // The four seats of the board scene in seating order.
    std::vector<Player*> players;

    // Claims the single instance (a second menu removes itself).
    void Awake() override;
    // Gives up the instance.
    void OnDestroy() override;
};
