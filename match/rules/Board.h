#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace rules {

// What the rules know of a board: each seat's route as square numbers (entry 0 the seat's
// entry square, the last six its home column, the last its finishing square), which squares
// are safe, and each seat's pawns and six guarantee. Squares of the ring appear in several
// routes; that is where seats meet. Shared by every copy of a match played on it.
struct Board {
    struct Seat {
        // Square number of each entry of the route.
        std::vector<int> route;
        // Pawns of the seat.
        int pawns = 4;
        // Rolls without a six after which a six is forced.
        int sixMax = 3;
        bool operator==(const Seat&) const = default;
    };
    // The seats in seating order.
    std::vector<Seat> seats;
    // Per square number: no capture and no block there (1) or not (0).
    std::vector<std::uint8_t> safe;

    // Number of squares.
    int Squares() const { return static_cast<int>(safe.size()); }
    bool operator==(const Board&) const = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Board::Seat, route, pawns, sixMax)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Board, seats, safe)

}  // namespace rules
