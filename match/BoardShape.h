#pragma once

#include <vector>

// What a saved match must fit: per seat its route as square numbers (squares numbered in the
// order the seats' routes first reach them, seat by seat), its pawns and its six guarantee.
struct BoardShape {
    struct Seat {
        // Square number of each entry of the route.
        std::vector<int> route;
        int pawns = 0;
        int sixMax = 3;
    };
    std::vector<Seat> seats;
    // Number of squares.
    int squares = 0;
};
