#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "match/MatchSave.h"
#include "match/MatchSaveNames.h"

namespace {

using Json = nlohmann::ordered_json;
using MatchSaveNames::StatFields;

// A field that is missing, of the wrong kind or out of its range: what and where.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the fields of one JSON object, naming the object in every refusal.
class Fields {
public:
    Fields(const Json& object, std::string where) : object(object), where(std::move(where)) {
        if (!object.is_object()) {
            throw Refusal(this->where + " is not an object");
        }
    }

    const Json& Get(const char* key) const {
        const auto found = object.find(key);
        if (found == object.end()) {
            throw Refusal(Name(key) + " is missing");
        }
        return *found;
    }
    std::string Name(const char* key) const { return where + "." + key; }

    long long Int(const char* key, long long least, long long most) const {
        return IntOf(Get(key), Name(key), least, most);
    }
    bool Bool(const char* key) const {
        const Json& value = Get(key);
        if (!value.is_boolean()) {
            throw Refusal(Name(key) + " is not true or false");
        }
        return value.get<bool>();
    }
    double Number(const char* key, double least, double most) const {
        return NumberOf(Get(key), Name(key), least, most);
    }
    std::string Text(const char* key) const {
        const Json& value = Get(key);
        if (!value.is_string()) {
            throw Refusal(Name(key) + " is not a text");
        }
        return value.get<std::string>();
    }
    const Json& Array(const char* key, std::size_t most) const {
        const Json& value = Get(key);
        if (!value.is_array()) {
            throw Refusal(Name(key) + " is not a list");
        }
        if (value.size() > most) {
            throw Refusal(Name(key) + " has more than " + std::to_string(most) + " entries");
        }
        return value;
    }
    std::vector<int> Ints(const char* key, std::size_t most, int least, int highest) const {
        std::vector<int> out;
        const Json& list = Array(key, most);
        for (std::size_t i = 0; i < list.size(); ++i) {
            out.push_back(static_cast<int>(
                IntOf(list[i], Name(key) + "[" + std::to_string(i) + "]", least, highest)));
        }
        return out;
    }
    Vec3 Vector(const char* key) const {
        const Json& list = Array(key, 3);
        if (list.size() != 3) {
            throw Refusal(Name(key) + " is not three numbers");
        }
        constexpr double reach = 1e6;
        return {static_cast<float>(NumberOf(list[0], Name(key), -reach, reach)),
                static_cast<float>(NumberOf(list[1], Name(key), -reach, reach)),
                static_cast<float>(NumberOf(list[2], Name(key), -reach, reach))};
    }

    static long long IntOf(const Json& value, const std::string& name, long long least,
                           long long most) {
        if (!value.is_number_integer()) {
            throw Refusal(name + " is not a whole number");
        }
        // Numbers from 0 up are read unsigned; compared as signed, 2^64 - 1 would read as -1.
        if (value.is_number_unsigned()
                ? value.get<unsigned long long>() > static_cast<unsigned long long>(most)
                : value.get<long long>() < least || value.get<long long>() > most) {
            throw Refusal(name + " is out of its range " + std::to_string(least) + " to " +
                          std::to_string(most));
        }
        return value.get<long long>();
    }
    static double NumberOf(const Json& value, const std::string& name, double least, double most) {
        if (!value.is_number()) {
            throw Refusal(name + " is not a number");
        }
        const double number = value.get<double>();
        if (!std::isfinite(number) || number < least || number > most) {
            throw Refusal(name + " is out of its range");
        }
        return number;
    }

private:
    const Json& object;
    std::string where;
};

// Limits of a save this game can write: seats and pawns on a board, squares of a route.
constexpr int maxSeats = 8;
constexpr int maxPawns = 16;
constexpr int maxRoute = 1000;
constexpr int maxCount = std::numeric_limits<int>::max();
// Longest wait the match schedules: a voice line's length.
constexpr double maxWait = 3600;

SavedPawnRef RefOf(const Json& value, const std::string& name) {
    if (!value.is_array() || value.size() != 2) {
        throw Refusal(name + " is not a seat and a pawn number");
    }
    return {static_cast<int>(Fields::IntOf(value[0], name, 0, maxSeats - 1)),
            static_cast<int>(Fields::IntOf(value[1], name, 0, maxPawns - 1))};
}

State StateOf(const std::string& text, const std::string& name) {
    for (const auto& [state, stateName] : MatchSaveNames::StateNames()) {
        if (text == stateName) {
            return state;
        }
    }
    throw Refusal(name + " is not Idle, Selection or Movement");
}

SavedPawn PawnOf(const Fields& f) {
    SavedPawn pawn;
    pawn.start_index = static_cast<int>(f.Int("start_index", -1, maxRoute));
    pawn.nextWaypointIndex = static_cast<int>(f.Int("nextWaypointIndex", 0, maxRoute + 1));
    pawn.canMove = f.Bool("canMove");
    pawn.priority = static_cast<int>(f.Int("priority", 0, 7));
    pawn.tappable = f.Bool("tappable");
    pawn.highlight = f.Bool("highlight");
    pawn.uniqueHighlight = f.Bool("uniqueHighlight");
    pawn.position = f.Vector("position");
    pawn.scale = f.Vector("scale");
    pawn.marker = f.Vector("marker");
    return pawn;
}

SavedSeat SeatOf(const Fields& f) {
    SavedSeat seat;
    seat.inPlay = f.Bool("inPlay");
    seat.isAi = f.Bool("isAi");
    seat.character = f.Text("character");
    seat.notMute = f.Bool("notMute");
    seat.state = StateOf(f.Text("state"), f.Name("state"));
    seat.hasNextTurn = f.Bool("hasNextTurn");
    const Fields stats(f.Get("stats"), f.Name("stats"));
    for (const auto& [key, field] : StatFields()) {
        seat.stats.*field = static_cast<int>(stats.Int(key, 0, maxCount));
    }
    seat.sixCounter = static_cast<int>(f.Int("sixCounter", 0, maxCount));
    seat.face = static_cast<int>(f.Int("face", 0, 5));
    seat.base = f.Ints("base", maxPawns, 0, maxPawns - 1);
    seat.track = f.Ints("track", maxPawns, 0, maxPawns - 1);
    const Json& pawns = f.Array("pawns", maxPawns);
    for (std::size_t i = 0; i < pawns.size(); ++i) {
        seat.pawns.push_back(
            PawnOf(Fields(pawns[i], f.Name("pawns") + "[" + std::to_string(i) + "]")));
    }
    return seat;
}

MatchSave SaveOf(const Json& document) {
    const Fields f(document, "save");
    MatchSave save;
    save.version = static_cast<int>(f.Int("version", 0, maxCount));
    if (save.version != MatchSave::currentVersion) {
        throw Refusal("it is of version " + std::to_string(save.version) + ", not " +
                      std::to_string(MatchSave::currentVersion));
    }
    save.board = static_cast<int>(f.Int("board", 0, maxRoute));
    const Json& seats = f.Array("seats", maxSeats);
    for (std::size_t i = 0; i < seats.size(); ++i) {
        save.seats.push_back(SeatOf(Fields(seats[i], "save.seats[" + std::to_string(i) + "]")));
    }
    save.players = f.Ints("players", maxSeats, 0, maxSeats - 1);
    save.ranks = f.Ints("ranks", maxSeats, 0, maxSeats - 1);
    save.index = static_cast<int>(f.Int("index", -1, maxCount));
    save.current = static_cast<int>(f.Int("current", 0, maxSeats - 1));
    save.allowRoll = f.Bool("allowRoll");
    save.diceSideThrown = static_cast<int>(f.Int("diceSideThrown", 0, 6));
    save.numberOfPlayers = static_cast<int>(f.Int("numberOfPlayers", 0, maxSeats));
    save.numberOfAI = static_cast<int>(f.Int("numberOfAI", 0, maxSeats));
    const Json& squares = f.Array("squares", maxSeats * maxPawns);
    for (std::size_t i = 0; i < squares.size(); ++i) {
        const Fields square(squares[i], "save.squares[" + std::to_string(i) + "]");
        SavedSquare saved;
        saved.square = static_cast<int>(square.Int("square", 0, maxSeats * maxRoute));
        const Json& pawns = square.Array("pawns", maxSeats * maxPawns);
        for (std::size_t k = 0; k < pawns.size(); ++k) {
            saved.pawns.push_back(RefOf(pawns[k], square.Name("pawns")));
        }
        save.squares.push_back(std::move(saved));
    }
    if (const Json& first = f.Get("firstPawn"); !first.is_null()) {
        save.firstPawn = RefOf(first, f.Name("firstPawn"));
    }
    save.random = f.Text("random");
    save.clock = f.Number("clock", -1e12, 1e12);
    save.start = f.Number("start", -1e12, save.clock);
    const Json& calls = f.Array("turnCalls", 64);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        save.turnCalls.push_back(Fields::NumberOf(calls[i], f.Name("turnCalls"), 0, maxWait));
    }
    if (const Json& roll = f.Get("computerRoll"); !roll.is_null()) {
        save.computerRoll = Fields::NumberOf(roll, f.Name("computerRoll"), 0, maxWait);
    }
    save.voiceWait = f.Number("voiceWait", 0, maxWait);
    return save;
}

}  // namespace

std::optional<MatchSave> MatchSave::FromText(const std::string& text, std::string* why) {
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        *why = "it is not JSON (cut short or damaged)";
        return std::nullopt;
    }
    try {
        return SaveOf(document);
    } catch (const Refusal& refusal) {
        *why = refusal.what();
    } catch (const nlohmann::json::exception& error) {
        *why = error.what();
    }
    return std::nullopt;
}
