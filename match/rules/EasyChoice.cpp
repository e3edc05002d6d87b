#include "match/rules/EasyChoice.h"

#include <vector>

#include "match/rules/MatchRules.h"

namespace rules {

std::uint64_t MixBits(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

int EasyChoice(const Board& board, const Match& match) {
    const std::vector<int> choices = LegalChoices(board, match);
    if (choices.empty()) {
        return -1;
    }
    // Every choice follows a roll, so the rolls made so far number the choices of a match.
    std::uint64_t rolls = 0;
    for (const SeatState& seat : match.seats) {
        rolls += static_cast<std::uint64_t>(seat.stats.rolls);
    }
    const std::uint64_t draw =
        MixBits((static_cast<std::uint64_t>(static_cast<std::uint32_t>(match.seed)) << 32) ^ rolls);
    return choices[static_cast<std::size_t>(draw % choices.size())];
}

}  // namespace rules
