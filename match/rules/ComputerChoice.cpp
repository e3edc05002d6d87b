/*
 * Dispatches on the level of the seat to move, giving -1 when that seat number is out of range.
 * Classic leaves the switch for the final call, the one path that passes classes on.
 */
#include "match/rules/ComputerChoice.h"

#include <cstddef>

#include "match/rules/ClassicChoice.h"
#include "match/rules/EasyChoice.h"
#include "match/rules/StrongChoice.h"

namespace rules {

int ComputerChoice(const Board& board, const Match& match, std::vector<int>* classes) {
    if (match.current < 0 || match.current >= static_cast<int>(match.seats.size())) {
        return -1;
    }
    switch (match.seats[static_cast<std::size_t>(match.current)].level) {
        case ComputerLevel::Easy:
            return EasyChoice(board, match);
        case ComputerLevel::Strong:
            return StrongChoice(board, match);
        case ComputerLevel::Classic:
            break;
    }
    return ClassicChoice(board, match, classes);
}

}  // namespace rules
