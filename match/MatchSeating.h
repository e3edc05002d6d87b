#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"

class Player;

// The board scene's seats in seating order, carried by the scene's in-match menu: the first
// load of a match takes its seats from here. Seat i pairs with the main menu's seat widget i.
class MatchSeating : public Behaviour {
public:
    // The four seats of the board scene in seating order.
    std::vector<Player*> players;
};
