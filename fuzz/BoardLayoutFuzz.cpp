// Board files of any content: a clear error naming the file, or a layout whose routes and
// spots are whole and whose numbers are finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "pack/BoardLayoutFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto layout = ParseDataFile(data, size, "board.json", ParseBoardLayout);
    if (!layout) {
        return 0;
    }
    Require(std::isfinite(layout->cell) && layout->cell > 0, "cell size");
    for (const BoardSquare& square : layout->squares) {
        Require(std::isfinite(square.x) && std::isfinite(square.y), "square position");
    }
    Require(layout->seats.size() == 4, "four seats");
    for (const BoardSeat& seat : layout->seats) {
        Require(seat.waypoints.size() == BoardRouteLength, "route length");
        for (std::size_t square : seat.waypoints) {
            Require(square < layout->squares.size(), "route inside the squares");
        }
        Require(seat.baseSpots.size() == static_cast<std::size_t>(seat.pawns), "base spots");
        for (const BoardBaseSpot& spot : seat.baseSpots) {
            Require(std::isfinite(spot.x) && std::isfinite(spot.y), "base spot position");
        }
    }
    return 0;
}
