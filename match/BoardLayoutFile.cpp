/*
 * Turns the JSON text of a board into a `BoardLayout`, or into one message that names the file and
 * the place of the first rule broken. `LoadBoardLayout` reads the text and hands it to
 * `ParseBoardLayout`, which reads the cell size, then the squares, then the seats. Squares must
 * come before seats, because a route names squares by id and is stored as indices into the squares
 * already read. The small readers share one pattern: they write `error` themselves and return
 * false or nullptr, so a caller only has to stop. The check across seats runs last, once all the
 * routes are known.
 */
#include "match/BoardLayoutFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

using Json = nlohmann::json;

// Entry n is the colour that seat n must carry, and the length of this table is the number of
// seats a file must list.
static const char* const SeatColors[] = {"Red", "Green", "Blue", "Yellow"};
// The home column and the finishing square: the last entries of a route, the seat's own.
static constexpr std::size_t OwnSquares = 6;

// Returns false every time, so a reader can report and leave in one statement. With a place the
// message reads like `board.json: squares[3].x: must be a number`; a fault of the whole file has
// an empty `where` and leaves that part out.
static bool Fail(const std::string& file, const std::string& where, const std::string& what,
                 std::string& error) {
    error = where.empty() ? file + ": " + what : file + ": " + where + ": " + what;
    return false;
}

// At the top level `where` is empty, so the key stands alone: `cell`, not `.cell`.
static std::string Member(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

static std::string Item(const std::string& where, std::size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

static std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The member `key` of obj, or nullptr after reporting it missing.
static const Json* Need(const Json& obj, const std::string& where, const char* key,
                        const std::string& file, std::string& error) {
    // The message names the parent as the place, since the member itself does not exist. The
    // pointer returned points into the parsed document and is good only while that document lives
    // unchanged.
    auto it = obj.find(key);
    if (it == obj.end()) {
        Fail(file, where, "missing " + Quoted(key), error);
        return nullptr;
    }
    return &*it;
}

static bool ReadNumber(const Json& obj, const std::string& where, const char* key, float& out,
                       const std::string& file, std::string& error) {
    const Json* v = Need(obj, where, key, file, error);
    if (!v)
        return false;
    // The type is tested first because `get<double>` throws on a text or a list; `||` keeps it
    // from being reached for those.
    if (!v->is_number() || !std::isfinite(v->get<double>()))
        return Fail(file, Member(where, key), "must be a number", error);
    out = v->get<float>();
    return true;
}

static bool ReadString(const Json& obj, const std::string& where, const char* key, std::string& out,
                       const std::string& file, std::string& error) {
    const Json* v = Need(obj, where, key, file, error);
    if (!v)
        return false;
    if (!v->is_string() || v->get<std::string>().empty())
        return Fail(file, Member(where, key), "must be a non-empty text", error);
    out = v->get<std::string>();
    return true;
}

static const Json* ReadArray(const Json& obj, const std::string& where, const char* key,
                             const std::string& file, std::string& error) {
    const Json* v = Need(obj, where, key, file, error);
    // A null `v` has already been reported by `Need` and passes straight through. An empty list is
    // accepted here; its length is for the caller to judge.
    if (v && !v->is_array()) {
        Fail(file, Member(where, key), "must be a list", error);
        return nullptr;
    }
    return v;
}

static bool ReadSquare(const Json& j, const std::string& where, BoardSquare& sq,
                       const std::string& file, std::string& error) {
    if (!j.is_object())
        return Fail(file, where, "must be an object", error);
    if (!ReadString(j, where, "id", sq.id, file, error) ||
        !ReadNumber(j, where, "x", sq.x, file, error) ||
        !ReadNumber(j, where, "y", sq.y, file, error))
        return false;
    const Json* safe = Need(j, where, "safe", file, error);
    if (!safe)
        return false;
    // Only a JSON boolean passes; 0, 1 or a quoted "true" is refused.
    if (!safe->is_boolean())
        return Fail(file, Member(where, "safe"), "must be true or false", error);
    sq.safe = safe->get<bool>();
    return true;
}

// Appends to `seat.waypoints`, so the seat must arrive with an empty route, and `layout.squares`
// must already be complete or good ids would be reported as unknown.
static bool ReadRoute(const Json& j, const std::string& where, const BoardLayout& layout,
                      BoardSeat& seat, const std::string& file, std::string& error) {
    const Json* list = ReadArray(j, where, "waypoints", file, error);
    if (!list)
        return false;
    std::string at = Member(where, "waypoints");
    if (list->size() != BoardRouteLength)
        return Fail(file, at,
                    "must list " + std::to_string(BoardRouteLength) + " squares, found " +
                        std::to_string(list->size()),
                    error);
    // Maps a square's index to its first position in this route. `emplace` leaves an existing
    // entry alone, so when the square at position 9 was already met at position 2, `it->second` is
    // still 2 and the message can point there.
    std::map<std::size_t, std::size_t> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& id = (*list)[i];
        if (!id.is_string())
            return Fail(file, Item(at, i), "must be a square id", error);
        auto index = layout.FindSquare(id.get<std::string>());
        if (!index)
            return Fail(file, Item(at, i), "unknown square " + Quoted(id.get<std::string>()),
                        error);
        auto [it, fresh] = seen.emplace(*index, i);
        if (!fresh)
            return Fail(file, Item(at, i),
                        "square " + Quoted(id.get<std::string>()) + " is already at [" +
                            std::to_string(it->second) + "]",
                        error);
        seat.waypoints.push_back(*index);
    }
    return true;
}

// `n` is the seat's position in the file and indexes `SeatColors`, so the caller must have checked
// the number of seats first.
static bool ReadSeat(const Json& j, const std::string& where, std::size_t n,
                     const BoardLayout& layout, BoardSeat& seat, const std::string& file,
                     std::string& error) {
    if (!j.is_object())
        return Fail(file, where, "must be an object", error);
    if (!ReadString(j, where, "color", seat.color, file, error))
        return false;
    if (seat.color != SeatColors[n])
        return Fail(file, Member(where, "color"),
                    "must be " + Quoted(SeatColors[n]) + " (seats go Red, Green, Blue, Yellow)",
                    error);
    if (!ReadRoute(j, where, layout, seat, file, error))
        return false;
    const Json* pawns = Need(j, where, "pawns", file, error);
    if (!pawns)
        return false;
    // A number written as 4.0 counts as a float in the JSON library and is refused. The range is
    // tested as `long long` before the value is narrowed to int, so a huge number cannot wrap into
    // 1 to 16.
    if (!pawns->is_number_integer() || pawns->get<long long>() < 1 || pawns->get<long long>() > 16)
        return Fail(file, Member(where, "pawns"), "must be a whole number from 1 to 16", error);
    seat.pawns = pawns->get<int>();
    const Json* spots = ReadArray(j, where, "baseSpots", file, error);
    if (!spots)
        return false;
    std::string at = Member(where, "baseSpots");
    // Needs `seat.pawns`, which is why the pawn count is read before the spots.
    if (spots->size() != static_cast<std::size_t>(seat.pawns))
        return Fail(file, at,
                    "must list one spot per pawn (" + std::to_string(seat.pawns) + "), found " +
                        std::to_string(spots->size()),
                    error);
    for (std::size_t i = 0; i < spots->size(); ++i) {
        const Json& s = (*spots)[i];
        if (!s.is_object())
            return Fail(file, Item(at, i), "must be an object with x and y", error);
        BoardBaseSpot spot;
        if (!ReadNumber(s, Item(at, i), "x", spot.x, file, error) ||
            !ReadNumber(s, Item(at, i), "y", spot.y, file, error))
            return false;
        seat.baseSpots.push_back(spot);
    }
    return true;
}

// A seat's home column and finishing square must be on no other seat's route.
static bool CheckOwnSquares(const BoardLayout& layout, const std::string& file,
                            std::string& error) {
    for (std::size_t s = 0; s < layout.seats.size(); ++s) {
        const auto& route = layout.seats[s].waypoints;
        // The subtraction is unsigned and relies on `ReadRoute` having fixed every route at
        // `BoardRouteLength` entries. A repeat within the seat's own route was refused there too,
        // so only the other seats are searched.
        for (std::size_t i = route.size() - OwnSquares; i < route.size(); ++i) {
            for (std::size_t o = 0; o < layout.seats.size(); ++o) {
                const auto& other = layout.seats[o].waypoints;
                if (o != s && std::find(other.begin(), other.end(), route[i]) != other.end())
                    return Fail(file, Item(Item("seats", s) + ".waypoints", i),
                                "home square " + Quoted(layout.squares[route[i]].id) +
                                    " is also on the route of seats[" + std::to_string(o) + "]",
                                error);
            }
        }
    }
    return true;
}

// Compares ids exactly and scans from the front; the parser refuses duplicate ids, so at most one
// square can match.
std::optional<std::size_t> BoardLayout::FindSquare(const std::string& id) const {
    for (std::size_t i = 0; i < squares.size(); ++i)
        if (squares[i].id == id)
            return i;
    return std::nullopt;
}

// The layout is built in a local and returned only when every check has passed, so a caller never
// receives a half-read board.
std::optional<BoardLayout> ParseBoardLayout(const std::string& text,
                                            const std::string& fileNameForMessages,
                                            std::string& error) {
    const std::string& file = fileNameForMessages;
    Json root;
    try {
        // `parse` throws on malformed text, and its own description of the fault is carried into
        // the message.
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        Fail(file, "", std::string("not valid JSON: ") + e.what(), error);
        return std::nullopt;
    }
    if (!root.is_object()) {
        Fail(file, "", "must be a JSON object", error);
        return std::nullopt;
    }
    BoardLayout layout;
    if (!ReadNumber(root, "", "cell", layout.cell, file, error))
        return std::nullopt;
    if (layout.cell <= 0.0f) {
        Fail(file, "cell", "must be greater than 0", error);
        return std::nullopt;
    }
    const Json* squares = ReadArray(root, "", "squares", file, error);
    if (!squares)
        return std::nullopt;
    if (squares->empty()) {
        Fail(file, "squares", "must not be empty", error);
        return std::nullopt;
    }
    // Finds duplicate ids while reading. The stored number is the position in the file, which
    // equals the index in `layout.squares`, as each accepted square is appended in turn.
    std::map<std::string, std::size_t> ids;
    for (std::size_t i = 0; i < squares->size(); ++i) {
        BoardSquare sq;
        if (!ReadSquare((*squares)[i], Item("squares", i), sq, file, error))
            return std::nullopt;
        auto [it, fresh] = ids.emplace(sq.id, i);
        if (!fresh) {
            Fail(file, Item("squares", i) + ".id",
                 "duplicate id " + Quoted(sq.id) + " (also squares[" + std::to_string(it->second) +
                     "])",
                 error);
            return std::nullopt;
        }
        layout.squares.push_back(sq);
    }
    const Json* seats = ReadArray(root, "", "seats", file, error);
    if (!seats)
        return std::nullopt;
    // Must come before the loop, which uses the seat's position to look up its colour.
    if (seats->size() != std::size(SeatColors)) {
        Fail(file, "seats", "must list 4 seats, found " + std::to_string(seats->size()), error);
        return std::nullopt;
    }
    for (std::size_t i = 0; i < seats->size(); ++i) {
        BoardSeat seat;
        if (!ReadSeat((*seats)[i], Item("seats", i), i, layout, seat, file, error))
            return std::nullopt;
        layout.seats.push_back(std::move(seat));
    }
    if (!CheckOwnSquares(layout, file, error))
        return std::nullopt;
    // Drops any message left in the caller's string by an earlier attempt.
    error.clear();
    return layout;
}

std::optional<BoardLayout> LoadBoardLayout(const std::string& path, std::string& error) {
    // Messages carry only the file name: `boards/a.json` gives `a.json`. Without a slash
    // `find_last_of` returns `npos`, and adding 1 wraps it to 0, so the whole path is kept.
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = name + ": cannot be read (" + path + ")";
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, and the parser then reports it as invalid JSON.
    text << in.rdbuf();
    return ParseBoardLayout(text.str(), name, error);
}
