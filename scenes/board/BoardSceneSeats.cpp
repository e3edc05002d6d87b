/*
 * Turns the text of a seat list into four seat choices, or into a reason for refusing it. The text
 * is split at its commas, the number of entries is checked, and each entry is then read from left
 * to right against the known characters and the seats already accepted. The first problem found
 * ends the reading, so a caller gets either a complete list or nothing.
 */
#include "scenes/board/BoardSceneSeats.h"

#include <algorithm>

#include "platform/engine/SplitText.h"

namespace {

// The caller may pass a null error when it needs no reason; the result is empty either way.
std::optional<std::vector<SeatChoice>> Refuse(std::string* error, const std::string& why) {
    if (error) {
        *error = "--seats: " + why;
    }
    return std::nullopt;
}

std::string Joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) {
        out += (out.empty() ? "" : ", ") + k;
    }
    return out;
}

}  // namespace

std::optional<std::vector<SeatChoice>> BoardSceneSeats::Parse(
    const std::string& list, const std::vector<std::string>& characters, std::string* error) {
    std::vector<SeatChoice> seats;
    if (list.empty()) {
        // Checked first because the loop below indexes the first four characters directly.
        if (characters.size() < static_cast<std::size_t>(seatCount)) {
            return Refuse(error, "fewer than four characters to fill the default seats");
        }
        for (int i = 0; i < seatCount; ++i) {
            seats.push_back({SeatKind::Human, characters[static_cast<std::size_t>(i)]});
        }
        return seats;
    }
    // Every entry between commas, an empty one too.
    std::vector<std::string> entries;
    for (const std::string_view entry : SplitText(list, ',')) {
        entries.emplace_back(entry);
    }
    if (entries.size() != static_cast<std::size_t>(seatCount)) {
        return Refuse(
            error, "needs four comma-separated entries (off, human:KEY or ai:KEY[:LEVEL]), got " +
                       std::to_string(entries.size()));
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& e = entries[i];
        const std::string where = "seat " + std::to_string(i + 1) + " \"" + e + "\": ";
        if (e == "off") {
            // An off seat still takes its place in the list, so position i remains seat i + 1.
            seats.push_back({});
            continue;
        }
        std::size_t colon = e.find(':');
        std::string kind = e.substr(0, colon);
        if (colon == std::string::npos || (kind != "human" && kind != "ai")) {
            return Refuse(error, where + "must be off, human:KEY or ai:KEY[:LEVEL]");
        }
        // For "ai:KEY:easy" the first colon is at 2, which leaves "KEY:easy" here; the second
        // colon then cuts it into the key "KEY" and the level "easy".
        std::string key = e.substr(colon + 1);
        rules::ComputerLevel level = rules::ComputerLevel::Classic;
        if (const std::size_t second = key.find(':'); second != std::string::npos) {
            const std::string levelKey = key.substr(second + 1);
            key.resize(second);
            if (kind != "ai" || !rules::LevelOfKey(levelKey, &level)) {
                return Refuse(error,
                              where + (kind != "ai" ? "only a computer seat has a level"
                                                    : "unknown level \"" + levelKey +
                                                          "\" (known: easy, classic, strong)"));
            }
        }
        if (std::find(characters.begin(), characters.end(), key) == characters.end()) {
            return Refuse(error, where + "unknown character \"" + key +
                                     "\" (known: " + Joined(characters) + ")");
        }
        // Seats that are off are passed over, so only characters in play count as taken.
        for (const SeatChoice& s : seats) {
            if (s.On() && s.character == key) {
                return Refuse(error, where + "character \"" + key + "\" is already taken");
            }
        }
        seats.push_back({kind == "ai" ? SeatKind::Computer : SeatKind::Human, key, level});
    }
    // Three "off" entries and one human pass every check above and are refused here.
    if (std::count_if(seats.begin(), seats.end(), [](const SeatChoice& s) { return s.On(); }) < 2) {
        return Refuse(error, "a match needs at least two seats on");
    }
    return seats;
}
