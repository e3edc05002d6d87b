#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

// A readable, unique test name for a table row: its number, then the row's text with letters
// and digits kept and every other run of characters made one underscore.
inline std::string CaseName(std::size_t index, const std::vector<std::string>& parts) {
    std::string name = std::to_string(index) + "_";
    for (const std::string& part : parts) {
        for (unsigned char c : part) {
            if (std::isalnum(c)) {
                name += static_cast<char>(c);
            } else if (name.back() != '_') {
                name += '_';
            }
        }
        if (name.back() != '_') {
            name += '_';
        }
        if (name.size() > 60) {
            break;
        }
    }
    name.resize(std::min<std::size_t>(name.size(), 60));
    while (name.back() == '_') {
        name.pop_back();
    }
    return name;
}
