/*
 * Looks up a character's display name by walking a fixed table in order until a key matches.
 */
#include "match/CharacterNames.h"

const std::vector<std::pair<std::string, std::string>>& CharacterNames::Table() {
    // Built on the first call and kept afterwards, so the reference returned stays valid.
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"tovrine", "Tovrine"}, {"plumco", "Plumco"}, {"vessaly", "Vessaly"},
        {"gorrant", "Gorrant"}, {"brixel", "Brixel"}, {"dunsorel", "Dunsorel"},
        {"quellop", "Quellop"},
    };
    return table;
}

std::optional<std::string> CharacterNames::DisplayName(const std::string& key) {
    for (const auto& [k, name] : Table()) {
        if (k == key) {
            return name;
        }
    }
    return std::nullopt;
}
