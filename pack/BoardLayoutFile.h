#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "match/PlayersColors.h"

// One square of the board: its name, its world position (board centre at 0,0, +y up) and
// whether it is safe.
struct BoardSquare {
    // Unique name, e.g. "r0" on the ring or "red_home_1" in a home column.
    std::string id;
    // World position in units; depth is always 0.
    float x = 0.0f;
    float y = 0.0f;
    // A safe square: no capture and no blocking there.
    bool safe = false;
};

// A pawn's spot in its seat's base.
struct BoardBaseSpot {
    float x = 0.0f;
    float y = 0.0f;
};

// One seat of the board: its colour, route, base spots and pawns.
struct BoardSeat {
    // Red, Green, Blue or Yellow: seats come in that order.
    PlayersColors color = PlayersColors::Red;
    // The route as indices into BoardLayout::squares: the ring from the entry square, then
    // the home column ending on the seat's finishing square.
    std::vector<std::size_t> waypoints;
    // One spot per pawn, in the base.
    std::vector<BoardBaseSpot> baseSpots;
    // Number of pawns of the seat.
    int pawns = 0;
};

// The board of the board scene as the board file describes it.
struct BoardLayout {
    // Side of one grid cell in world units.
    float cell = 0.0f;
    // Every square, ring and home columns.
    std::vector<BoardSquare> squares;
    // The seats in seating order: Red, Green, Blue, Yellow.
    std::vector<BoardSeat> seats;

    // Index of the square with this id, or nullopt.
    std::optional<std::size_t> FindSquare(const std::string& id) const;
};

// Number of entries of every seat's route.
constexpr std::size_t BoardRouteLength = 57;

// Read and check a board file; on failure returns nullopt and sets error to
// "<file name>: <entry>: <problem>".
std::optional<BoardLayout> LoadBoardLayout(const std::string& path, std::string& error);

// Check board file text; fileNameForMessages starts every error message.
std::optional<BoardLayout> ParseBoardLayout(const std::string& text,
                                            const std::string& fileNameForMessages,
                                            std::string& error);
