#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The characters' display names by character key (keys compared exactly).
class CharacterNames {
public:
    // Every key with its display name, in the order of the character list.
    static const std::vector<std::pair<std::string, std::string>>& Table();
    // The display name of a key, or nothing when the key is not a character's.
    static std::optional<std::string> DisplayName(const std::string& key);
};
