#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

// The back key (Escape, the phone's back button) in the main menu closes the page or question
// that lies over it ("How to play", the exit question); with none open it does nothing.
class MenuOverlays : public Behaviour {
public:
    // Names of the overlays, the front one first.
    std::vector<std::string> overlays;

    void Update() override;
};
