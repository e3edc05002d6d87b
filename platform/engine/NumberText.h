#pragma once

#include <charconv>

// Reading numbers out of text the way std::from_chars does, also where the C++ library has
// no floating-point from_chars (the web build's).
class NumberText {
public:
    // Read a decimal number from [first, last) in from_chars' general format: no leading
    // blank or plus sign, no hexadecimal; the result says where reading stopped.
    static std::from_chars_result ReadDouble(const char* first, const char* last, double& value);
    // The same through the C library's strtod: what ReadDouble uses when from_chars cannot.
    static std::from_chars_result ReadDoubleWithStrtod(const char* first, const char* last,
                                                       double& value);
};
