/*
 * Builds a BoardLayout from JSON and checks it on the way. Squares are read first and their ids
 * checked for repeats, because the seats name squares by id and their routes are stored as indices
 * into that list. The seats follow in their fixed order, and the check across routes comes last,
 * as it needs all of them. Each failed check hands the offending JSON value to DataFile::Refuse,
 * and the code after it counts on that call not returning.
 */
#include "pack/BoardLayoutFile.h"

#include <algorithm>
#include <map>

#include "pack/DataFile.h"

using Json = DataFile::Json;

// Declared ahead of its definition because Seat already converts the list of base spots with it.
void from_json(const Json& j, BoardBaseSpot& spot);

namespace {

// Seats are listed in colour order, Red first and Yellow last.
constexpr std::size_t SeatCount = static_cast<std::size_t>(PlayersColors::Yellow) + 1;
// The home column and the finishing square: the last entries of a route, the seat's own.
constexpr std::size_t OwnSquares = 6;

// The route of a seat as indices into the layout's squares.
std::vector<std::size_t> Route(const Json& seat, const BoardLayout& layout) {
    const Json& list = DataFile::List(seat, "waypoints");
    // The exact length matters later too: CheckOwnSquares counts back from the end of the route to
    // find the seat's own squares.
    if (list.size() != BoardRouteLength)
        DataFile::Refuse(list, "must list " + std::to_string(BoardRouteLength) +
                                   " squares, found " + std::to_string(list.size()));
    std::vector<std::size_t> route;
    // Maps a square's index to the place in the route where it first appeared, so that a repeat
    // can be reported with both places.
    std::map<std::size_t, std::size_t> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string())
            DataFile::Refuse(list[i], "must be a square id");
        const std::string& id = list[i].get_ref<const std::string&>();
        const std::optional<std::size_t> index = layout.FindSquare(id);
        // The index is dereferenced below without another test, so an unknown id must not get past
        // this point.
        if (!index)
            DataFile::Refuse(list[i], "unknown square " + DataFile::Quoted(id));
        // A failed emplace leaves the earlier entry in place: a square at 2 and again at 9 is
        // refused at 9 with "already at [2]".
        if (auto [it, fresh] = seen.emplace(*index, i); !fresh)
            DataFile::Refuse(list[i], "square " + DataFile::Quoted(id) + " is already at [" +
                                          std::to_string(it->second) + "]");
        route.push_back(*index);
    }
    return route;
}

// Seat n of the layout.
BoardSeat Seat(const Json& j, std::size_t n, const BoardLayout& layout) {
    BoardSeat seat;
    const std::string color = DataFile::Text(j, "color");
    // The colour comes from the seat's position in the list; the text in the file only has to
    // agree with it, so reordered seats are refused and not sorted.
    seat.color = static_cast<PlayersColors>(n);
    if (color != ColorName(seat.color))
        DataFile::Refuse(j["color"], "must be " + DataFile::Quoted(ColorName(seat.color)) +
                                         " (seats go Red, Green, Blue, Yellow)");
    seat.waypoints = Route(j, layout);
    seat.pawns = DataFile::WholeNumber(j, "pawns", 1, 16);
    const Json& spots = DataFile::List(j, "baseSpots");
    // Ties the two entries together: a seat with 4 pawns needs exactly 4 base spots.
    if (spots.size() != static_cast<std::size_t>(seat.pawns))
        DataFile::Refuse(spots, "must list one spot per pawn (" + std::to_string(seat.pawns) +
                                    "), found " + std::to_string(spots.size()));
    spots.get_to(seat.baseSpots);
    return seat;
}

// A seat's home column and finishing square must be on no other seat's route.
void CheckOwnSquares(const Json& seats, const BoardLayout& layout) {
    // Layout seats were added in the order of the JSON list, so s and i also find the matching
    // entry in the file for the message.
    for (std::size_t s = 0; s < layout.seats.size(); ++s) {
        const auto& route = layout.seats[s].waypoints;
        // Covers the last six entries: for a route of n squares, n - 6 to n - 1. Earlier squares
        // may be shared between seats and are not tested.
        for (std::size_t i = route.size() - OwnSquares; i < route.size(); ++i) {
            for (std::size_t o = 0; o < layout.seats.size(); ++o) {
                const auto& other = layout.seats[o].waypoints;
                // Searches the other seat's whole route and not just its end, so a home square may
                // not serve as another seat's ordinary square either. The seat's own route is
                // skipped, since it holds the square by definition.
                if (o != s && std::find(other.begin(), other.end(), route[i]) != other.end())
                    DataFile::Refuse(
                        seats[s]["waypoints"][i],
                        "home square " + DataFile::Quoted(layout.squares[route[i]].id) +
                            " is also on the route of seats[" + std::to_string(o) + "]");
            }
        }
    }
}

}  // namespace

void from_json(const Json& j, BoardSquare& square) {
    square.id = DataFile::Text(j, "id");
    square.x = DataFile::Number(j, "x");
    square.y = DataFile::Number(j, "y");
    square.safe = DataFile::Flag(j, "safe");
}

void from_json(const Json& j, BoardBaseSpot& spot) {
    // Tested before the members are read, so that a spot of the wrong kind gets a message naming
    // the form it needs.
    if (!j.is_object())
        DataFile::Refuse(j, "must be an object with x and y");
    spot.x = DataFile::Number(j, "x");
    spot.y = DataFile::Number(j, "y");
}

void from_json(const Json& j, BoardLayout& layout) {
    layout.cell = DataFile::Number(j, "cell");
    // Zero is refused as well as negative sizes.
    if (layout.cell <= 0.0f)
        DataFile::Refuse(j["cell"], "must be greater than 0");
    const Json& squares = DataFile::List(j, "squares");
    if (squares.empty())
        DataFile::Refuse(squares, "must not be empty");
    squares.get_to(layout.squares);
    // Keeps the position of each id, so that the message for a duplicate can point to the earlier
    // square.
    std::map<std::string, std::size_t> ids;
    for (std::size_t i = 0; i < layout.squares.size(); ++i) {
        if (auto [it, fresh] = ids.emplace(layout.squares[i].id, i); !fresh)
            DataFile::Refuse(squares[i]["id"],
                             "duplicate id " + DataFile::Quoted(layout.squares[i].id) +
                                 " (also squares[" + std::to_string(it->second) + "])");
    }
    const Json& seats = DataFile::List(j, "seats");
    if (seats.size() != SeatCount)
        DataFile::Refuse(seats, "must list 4 seats, found " + std::to_string(seats.size()));
    // Seat receives the layout while its seats are still being added; it uses only the squares,
    // which are complete by now.
    for (std::size_t i = 0; i < seats.size(); ++i)
        layout.seats.push_back(Seat(seats[i], i, layout));
    CheckOwnSquares(seats, layout);
}

std::optional<std::size_t> BoardLayout::FindSquare(const std::string& id) const {
    // Searches from the start and returns the first match; once from_json has refused duplicate
    // ids, that is the only one.
    for (std::size_t i = 0; i < squares.size(); ++i)
        if (squares[i].id == id)
            return i;
    return std::nullopt;
}

std::optional<BoardLayout> ParseBoardLayout(const std::string& text,
                                            const std::string& fileNameForMessages,
                                            std::string& error) {
    // Takes text already in memory but fills the layout through the same from_json as
    // LoadBoardLayout, so both apply the same checks.
    return DataFile::Parse<BoardLayout>(text, fileNameForMessages, error);
}

std::optional<BoardLayout> LoadBoardLayout(const std::string& path, std::string& error) {
    return DataFile::Load<BoardLayout>(path, error);
}
