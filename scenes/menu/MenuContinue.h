#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"

class ButtonWidget;
struct SceneData;

// The main menu's "Continue": shown beside the start control only while the data folder holds
// a match that can be resumed (a broken save is refused and removed, and none shows); a tap
// goes on with that match.
class MenuContinue : public Behaviour {
public:
    // The start control, moved aside to make room.
    ButtonWidget* start = nullptr;
    // The "Continue" control.
    ButtonWidget* button = nullptr;
    // The data the save is checked against.
    std::shared_ptr<const SceneData> data;

    // Looks at the save and shows the control, or leaves it out.
    void Start() override;

    // Where the two controls stand, side by side, when both show (canvas units): apart also
    // while the start control pulses to 1.2 times its size, and clear of the icons beside.
    static constexpr float startX = -90;
    static constexpr float continueX = 90;
    static constexpr float width = 160;
};
