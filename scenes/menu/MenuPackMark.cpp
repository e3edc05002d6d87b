/*
 * Sizes the bar to the pack's progress each frame; once nothing is pending, hides it and drops the
 * pointer, which ends the work.
 */
#include "scenes/menu/MenuPackMark.h"

#include <algorithm>

#include "platform/engine/Object.h"
#include "platform/engine/PackArrival.h"
#include "platform/engine/ui/ImageWidget.h"

void MenuPackMark::Update() {
    if (!bar) {
        return;
    }
    if (!PackArrival::Pending()) {
        bar->Owner()->SetActive(false);
        bar = nullptr;
        return;
    }
    // Never under 4 units, so the bar can be seen at zero progress.
    bar->size.x = std::max(4.0f, fullWidth * PackArrival::Progress());
}
