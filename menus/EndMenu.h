#pragma once

#include <vector>

#include "match/MatchSeating.h"
#include "platform/engine/Handle.h"

// The board scene's in-match menu. Holds the scene's seats in seating order, which the
// match setup takes as its seats.
class EndMenu : public MatchSeating {
public:
    // The live in-match menu of the board scene.
    static inline Handle<EndMenu> instance;

    // Claims the single instance (a second menu removes itself).
    void Awake() override;
    // Gives up the instance.
    void OnDestroy() override;
};
