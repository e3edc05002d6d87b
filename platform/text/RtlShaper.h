#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

class TextLabel;

// The text in visual order for a right-to-left paragraph: runs reordered, Arabic letters
// joined into their presentation forms, Latin runs left as they read. UTF-8 in and out;
// each line is its own paragraph.
std::string ShapeRightToLeft(std::string_view utf8);

// Shows a source text in a text label shaped for right-to-left reading. Its label is the
// TextLabel on its own object unless another one is set.
class RtlShaper : public Behaviour {
public:
    // Write into this label from now on (nullptr goes back to the one on this object).
    void SetTarget(TextLabel* label);
    // The label the shaper writes to, or nullptr if there is none.
    TextLabel* Target() const;
    // Set the text to show; the label gets it shaped at once.
    void SetSourceText(std::string text);
    // The text as given, before shaping.
    const std::string& SourceText() const { return sourceText; }

private:
    Handle<TextLabel> target;
    bool hasTarget = false;
    std::string sourceText;
};
