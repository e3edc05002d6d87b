#pragma once

#include "platform/engine/Behaviour.h"

class ImageWidget;

// The start control's mark while the pack is still streaming in (a browser's first visit): a
// bar along its foot that fills as the rest arrives and goes once it is in. A match asked for
// meanwhile starts as soon as its board's sounds have arrived.
class MenuPackMark : public Behaviour {
public:
    // The bar, a child of the start control.
    ImageWidget* bar = nullptr;
    // Its length once everything is in (canvas units).
    float fullWidth = 0;

    // Follows the pack's arrival; hides the bar at the end.
    void Update() override;
};
