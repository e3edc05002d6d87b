#pragma once

#include <string>
#include <string_view>

// Text as it may go to a terminal: control bytes, C1 controls and bytes that are not UTF-8
// are written as \xNN, so that a script or an argument cannot move the cursor, change colours
// or hide what it says.
std::string PrintableText(std::string_view text);
