#pragma once

#include <cstddef>

#include "platform/engine/Behaviour.h"

class WinBanner;

// Watches the finishing order: when a human seat finishes (and is not the one ranked last at
// the end) the banner shows its character; when only computer seats are left racing it offers
// "See results" (the rest of the match at once) or "Watch".
class BoardSceneWinWatch : public Behaviour {
public:
    // The banner it shows.
    WinBanner* banner = nullptr;

    void Update() override;

private:
    std::size_t ranksSeen = 0;
};
