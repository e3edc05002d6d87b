#pragma once

#include <string_view>
#include <vector>

// The parts of a text between separators, empty ones too: "a,,b," gives "a", "", "b", "".
// The parts point into the text.
std::vector<std::string_view> SplitText(std::string_view text, char separator);
