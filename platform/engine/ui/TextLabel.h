#pragma once

#include <string>

#include "platform/engine/ui/Widget.h"

// How a label places its text inside its area.
enum class TextAlign { Left, Center, Right };

// A line or block of text, in the pack's interface font, wrapped to the widget's width.
class TextLabel : public Widget {
public:
    // The text as it is drawn, UTF-8, left to right in visual order.
    std::string text;
    // Height of the font in canvas units.
    float fontSize = 28;
    // Bold face.
    bool bold = false;
    // Placement inside the area.
    TextAlign align = TextAlign::Center;
    // A dark outline that keeps text readable on pictures.
    bool outline = false;
    // A right-to-left paragraph: the text, in visual order, starts at its right end, so its
    // lines are broken from there and the first line drawn holds the paragraph's start.
    bool rightToLeft = false;
};
