/*
 * Builds a BoardLayout from the JSON text of a board file and checks it on the way.
 * ParseBoardLayout reads the cell size, then the squares, then the seats; the order matters
 * because ReadRoute turns square ids into indices with FindSquare, which needs the finished square
 * list. CheckOwnSquares compares the routes with each other last, once all seats are in place. The
 * first failure leaves its message in error and ends the parse with nullopt.
 */
#include "pack/BoardLayoutFile.h"

#include <algorithm>
#include <map>

#include "match/PlayersColors.h"
#include "pack/JsonFileReader.h"

using Json = JsonFileReader::Json;

// Seats are listed in colour order, Red first and Yellow last.
static constexpr std::size_t SeatCount = static_cast<std::size_t>(PlayersColors::Yellow) + 1;
// The home column and the finishing square: the last entries of a route, the seat's own.
static constexpr std::size_t OwnSquares = 6;

static bool ReadSquare(const Json& j, const std::string& where, BoardSquare& sq,
                       const JsonFileReader& r) {
    return r.CheckObject(j, where) && r.ReadText(j, where, "id", sq.id) &&
           r.ReadNumber(j, where, "x", sq.x) && r.ReadNumber(j, where, "y", sq.y) &&
           r.ReadFlag(j, where, "safe", sq.safe);
}

static bool ReadRoute(const Json& j, const std::string& where, const BoardLayout& layout,
                      BoardSeat& seat, const JsonFileReader& r) {
    const Json* list = r.NeedList(j, where, "waypoints");
    if (!list)
        return false;
    std::string at = r.Member(where, "waypoints");
    if (list->size() != BoardRouteLength)
        return r.Fail(at, "must list " + std::to_string(BoardRouteLength) + " squares, found " +
                              std::to_string(list->size()));
    // Maps a square's index to the route entry that first used it, so a repeat can name both
    // places: the same id at entries 3 and 9 is reported at [9] as already at [3].
    std::map<std::size_t, std::size_t> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& id = (*list)[i];
        if (!id.is_string())
            return r.Fail(r.Item(at, i), "must be a square id");
        auto index = layout.FindSquare(id.get<std::string>());
        if (!index)
            return r.Fail(r.Item(at, i), "unknown square " + r.Quoted(id.get<std::string>()));
        auto [it, fresh] = seen.emplace(*index, i);
        if (!fresh)
            return r.Fail(r.Item(at, i), "square " + r.Quoted(id.get<std::string>()) +
                                             " is already at [" + std::to_string(it->second) + "]");
        // The route keeps positions in layout.squares, not ids, so that list must not be reordered
        // afterwards.
        seat.waypoints.push_back(*index);
    }
    return true;
}

static bool ReadSeat(const Json& j, const std::string& where, std::size_t n,
                     const BoardLayout& layout, BoardSeat& seat, const JsonFileReader& r) {
    if (!r.CheckObject(j, where) || !r.ReadText(j, where, "color", seat.color))
        return false;
    // The cast is valid because ParseBoardLayout has already insisted on exactly SeatCount seats,
    // so n stays within Red to Yellow.
    const std::string color = ColorName(static_cast<PlayersColors>(n));
    if (seat.color != color)
        return r.Fail(r.Member(where, "color"),
                      "must be " + r.Quoted(color) + " (seats go Red, Green, Blue, Yellow)");
    // The pawn count has to be read before the base spots, whose number is compared with it. Its
    // lower limit of 1 also keeps the cast to an unsigned size below from seeing a negative value.
    if (!ReadRoute(j, where, layout, seat, r) ||
        !r.ReadWholeNumber(j, where, "pawns", 1, 16, seat.pawns))
        return false;
    const Json* spots = r.NeedList(j, where, "baseSpots");
    if (!spots)
        return false;
    std::string at = r.Member(where, "baseSpots");
    if (spots->size() != static_cast<std::size_t>(seat.pawns))
        return r.Fail(at, "must list one spot per pawn (" + std::to_string(seat.pawns) +
                              "), found " + std::to_string(spots->size()));
    for (std::size_t i = 0; i < spots->size(); ++i) {
        const Json& s = (*spots)[i];
        if (!s.is_object())
            return r.Fail(r.Item(at, i), "must be an object with x and y");
        BoardBaseSpot spot;
        if (!r.ReadNumber(s, r.Item(at, i), "x", spot.x) ||
            !r.ReadNumber(s, r.Item(at, i), "y", spot.y))
            return false;
        seat.baseSpots.push_back(spot);
    }
    return true;
}

// A seat's home column and finishing square must be on no other seat's route.
static bool CheckOwnSquares(const BoardLayout& layout, const JsonFileReader& r) {
    for (std::size_t s = 0; s < layout.seats.size(); ++s) {
        const auto& route = layout.seats[s].waypoints;
        // ReadRoute has fixed every route at 57 entries, so this runs from 57 - 6 = 51 to 56. With
        // fewer than six entries the unsigned subtraction would wrap around.
        for (std::size_t i = route.size() - OwnSquares; i < route.size(); ++i) {
            for (std::size_t o = 0; o < layout.seats.size(); ++o) {
                // The whole of the other route is searched, not just its last six entries, so a
                // home square is also refused when another seat passes over it on the ring.
                const auto& other = layout.seats[o].waypoints;
                if (o != s && std::find(other.begin(), other.end(), route[i]) != other.end())
                    return r.Fail(r.Item(r.Item("seats", s) + ".waypoints", i),
                                  "home square " + r.Quoted(layout.squares[route[i]].id) +
                                      " is also on the route of seats[" + std::to_string(o) + "]");
            }
        }
    }
    return true;
}

std::optional<std::size_t> BoardLayout::FindSquare(const std::string& id) const {
    // A plain search in list order. ParseBoardLayout refuses duplicate ids, so in a parsed layout
    // the first match is the only one.
    for (std::size_t i = 0; i < squares.size(); ++i)
        if (squares[i].id == id)
            return i;
    return std::nullopt;
}

std::optional<BoardLayout> ParseBoardLayout(const std::string& text,
                                            const std::string& fileNameForMessages,
                                            std::string& error) {
    const JsonFileReader r(fileNameForMessages, error);
    const std::optional<Json> root = r.ParseObject(text);
    if (!root)
        return std::nullopt;
    BoardLayout layout;
    if (!r.ReadNumber(*root, "", "cell", layout.cell))
        return std::nullopt;
    // ReadNumber accepts zero and negative numbers, so they are refused here. A positive size too
    // small for a float, such as 1e-60, has become 0 by now and is refused as well.
    if (layout.cell <= 0.0f) {
        r.Fail("cell", "must be greater than 0");
        return std::nullopt;
    }
    const Json* squares = r.NeedList(*root, "", "squares");
    if (!squares)
        return std::nullopt;
    if (squares->empty()) {
        r.Fail("squares", "must not be empty");
        return std::nullopt;
    }
    std::map<std::string, std::size_t> ids;
    for (std::size_t i = 0; i < squares->size(); ++i) {
        BoardSquare sq;
        if (!ReadSquare((*squares)[i], r.Item("squares", i), sq, r))
            return std::nullopt;
        // When the id is already known, emplace changes nothing and hands back the earlier entry,
        // whose index goes into the message.
        auto [it, fresh] = ids.emplace(sq.id, i);
        if (!fresh) {
            r.Fail(r.Item("squares", i) + ".id", "duplicate id " + r.Quoted(sq.id) +
                                                     " (also squares[" +
                                                     std::to_string(it->second) + "])");
            return std::nullopt;
        }
        layout.squares.push_back(sq);
    }
    const Json* seats = r.NeedList(*root, "", "seats");
    if (!seats)
        return std::nullopt;
    if (seats->size() != SeatCount) {
        r.Fail("seats", "must list 4 seats, found " + std::to_string(seats->size()));
        return std::nullopt;
    }
    for (std::size_t i = 0; i < seats->size(); ++i) {
        BoardSeat seat;
        if (!ReadSeat((*seats)[i], r.Item("seats", i), i, layout, seat, r))
            return std::nullopt;
        layout.seats.push_back(std::move(seat));
    }
    if (!CheckOwnSquares(layout, r))
        return std::nullopt;
    // The checks write to error only when they fail, so a message left by an earlier call has to
    // be removed here.
    error.clear();
    return layout;
}

std::optional<BoardLayout> LoadBoardLayout(const std::string& path, std::string& error) {
    return JsonFileReader::LoadFile(path, error, ParseBoardLayout);
}
