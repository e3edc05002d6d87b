#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"

class Engine;

// A window shape the screens must fit: its size in pixels and the display's density.
struct ScreenShape {
    int width;
    int height;
    float pixelsPerPoint;
};

// What a player can tap or read on the screen as it stands, in screen pixels (y down).
struct ScreenItem {
    std::string name;
    Rect area;
    // Text height in points (0 for a tap area).
    float textPoints = 0;
    // Drawing order among widgets (later is in front); colliders come after every widget.
    int order = 0;
};

// Tap areas and texts of the active scene and the scenes kept across loads.
struct ScreenItems {
    std::vector<ScreenItem> taps;
    std::vector<ScreenItem> texts;
};

// Lay the screen out at this shape and gather its tap areas and texts.
ScreenItems GatherAt(Engine& engine, const ScreenShape& shape);

// What is wrong with a screen a player meets: tap areas that overlap one another (a control
// lying wholly on a card drawn behind it is the card's own), tap areas under 44 x 44 points,
// controls or texts leaving the screen, texts under 12 points. Empty when nothing is.
std::vector<std::string> LayoutProblems(const ScreenItems& items, const ScreenShape& shape);
