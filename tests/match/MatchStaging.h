#pragma once

#include <cstddef>

#include "match/GameManger.h"
#include "match/Pawn.h"
#include "match/Player.h"

// Stand a pawn on entry `index` of its route in the rules' match, as a finished move leaves
// it (the last entry: finished). Tests that set a board up by hand do this beside the board.
inline void PlaceInMatch(GameManger& manager, const Pawn* pawn, int index) {
    rules::Match& match = manager.match;
    const rules::PawnRef ref = manager.RefOf(pawn);
    rules::SeatState& seat = match.seats[static_cast<std::size_t>(ref.seat)];
    int& at = seat.at[static_cast<std::size_t>(ref.pawn)];
    const auto& route = manager.matchBoard.seats[static_cast<std::size_t>(ref.seat)].route;
    auto square = [&](int entry) -> auto& {
        return match.squares[static_cast<std::size_t>(route[static_cast<std::size_t>(entry)])];
    };
    if (at >= 0) {
        std::erase(square(at), ref);
    }
    std::erase(seat.base, ref.pawn);
    std::erase(seat.track, ref.pawn);
    at = index;
    if (index < static_cast<int>(route.size()) - 1) {
        seat.track.push_back(ref.pawn);
    }
    square(index).push_back(ref);
}

// The seat waits for its choice of a pawn with this die value, in the match and on the board.
inline void AwaitChoiceInMatch(GameManger& manager, Player* seat, int die) {
    manager.match.current = manager.SeatNumber(seat);
    manager.match.die = die;
    manager.match.waiting = rules::Waiting::Choice;
    manager.current_player = seat->HandleAs<Player>();
    manager.diceSideThrown = die;
    seat->state = State::Selection;
}
