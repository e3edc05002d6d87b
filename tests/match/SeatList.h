#pragma once

#include <vector>

#include "match/Player.h"
#include "platform/engine/Handle.h"

// The seats a list of handles names (nullptr for a seat that has gone), for comparing.
inline std::vector<Player*> Seats(const std::vector<Handle<Player>>& handles) {
    std::vector<Player*> seats;
    for (const Handle<Player>& h : handles) {
        seats.push_back(h.Get());
    }
    return seats;
}

// Handles to the given seats, in order.
inline std::vector<Handle<Player>> Handles(const std::vector<Player*>& seats) {
    std::vector<Handle<Player>> handles;
    for (Player* seat : seats) {
        handles.push_back(seat->HandleAs<Player>());
    }
    return handles;
}
