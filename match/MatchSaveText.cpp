#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "match/MatchSave.h"
#include "platform/engine/Random.h"

namespace {

using Json = nlohmann::json;

// Longer than any match: a clock beyond it is not one a match reached.
constexpr double MostSeconds = 1e7;
// More turn calls than a match ever has pending at once.
constexpr std::size_t MostTurnCalls = 8;

// Whether every number in a value is a whole number that fits an int: the match holds no
// other, and a fraction or a huge number must not slip through a conversion.
bool WholeNumbers(const Json& v) {
    if (v.is_structured()) {
        return std::all_of(v.begin(), v.end(), WholeNumbers);
    }
    if (v.is_number_unsigned()) {
        return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
    }
    return !v.is_number_float() && (!v.is_number_integer() || (v.get<std::int64_t>() >= INT32_MIN &&
                                                               v.get<std::int64_t>() <= INT32_MAX));
}

// A match written before the computer levels: every seat classic, the seed of easy seats 0.
Json WithLevels(Json match) {
    if (match.is_object() && !match.contains("seed")) {
        match["seed"] = 0;
    }
    if (match.is_object() && match.contains("seats") && match["seats"].is_array()) {
        for (Json& seat : match["seats"]) {
            if (seat.is_object() && !seat.contains("level")) {
                seat["level"] = rules::ComputerLevel::Classic;
            }
        }
    }
    return match;
}

// A value that must be a whole number fitting an int (or a list of them), named in the refusal.
template <class T>
T Whole(const Json& value, const std::string& name) {
    if (!WholeNumbers(value)) {
        throw std::out_of_range(name + " is not a whole number in range");
    }
    return value.get<T>();
}

// A number of seconds in a match's range, named in the refusal.
double Seconds(const Json& value, const std::string& name) {
    const double seconds = value.get<double>();
    if (!std::isfinite(seconds) || seconds < 0 || seconds > MostSeconds) {
        throw std::out_of_range(name + " is " + std::to_string(seconds) +
                                " seconds, out of a match's range");
    }
    return seconds;
}

}  // namespace

std::string MatchSave::ToText() const {
    Json scene = {{"clock", clock},         {"start", start},         {"random", random},
                  {"turnCalls", turnCalls}, {"voiceWait", voiceWait}, {"faces", faces}};
    scene["computerRoll"] = computerRoll ? Json(*computerRoll) : Json(nullptr);
    const Json save = {{"version", version}, {"board", board}, {"match", match}, {"scene", scene}};
    return save.dump() + "\n";
}

std::optional<MatchSave> MatchSave::FromText(const std::string& text, std::string* why) {
    const Json save = Json::parse(text, nullptr, false);
    if (save.is_discarded()) {
        *why = "it is not JSON";
        return std::nullopt;
    }
    try {
        MatchSave out;
        out.version = Whole<int>(save.at("version"), "version");
        if (out.version != currentVersion) {
            *why = "it is of version " + std::to_string(out.version) + ", not " +
                   std::to_string(currentVersion);
            return std::nullopt;
        }
        out.board = Whole<int>(save.at("board"), "board");
        const Json match = WithLevels(save.at("match"));
        if (!WholeNumbers(match)) {
            *why = "its match holds a number that is not a whole number in range";
            return std::nullopt;
        }
        out.match = match.get<rules::Match>();
        // What the match does not hold as it was written (a kind or a phase the game does not
        // know, a field of its own) is named by where it is.
        if (const Json changes = Json::diff(match, Json(out.match)); !changes.empty()) {
            *why = "its match holds what the game does not know at " +
                   changes[0].value("path", std::string("/"));
            return std::nullopt;
        }
        const Json& scene = save.at("scene");
        out.clock = Seconds(scene.at("clock"), "clock");
        out.start = Seconds(scene.at("start"), "start");
        if (out.start > out.clock) {
            *why = "its match started after its clock";
            return std::nullopt;
        }
        out.random = scene.at("random").get<std::string>();
        out.voiceWait = Seconds(scene.at("voiceWait"), "voiceWait");
        for (const Json& left : scene.at("turnCalls")) {
            out.turnCalls.push_back(Seconds(left, "a turn call"));
        }
        if (out.turnCalls.size() > MostTurnCalls) {
            *why = "it has " + std::to_string(out.turnCalls.size()) + " turn calls pending";
            return std::nullopt;
        }
        if (!scene.at("computerRoll").is_null()) {
            out.computerRoll = Seconds(scene.at("computerRoll"), "computerRoll");
        }
        out.faces = Whole<std::vector<int>>(scene.at("faces"), "faces");
        if (out.faces.size() != out.match.seats.size() ||
            std::any_of(out.faces.begin(), out.faces.end(), [](int f) { return f < 0 || f > 5; })) {
            *why = "its dice show faces that are not one per seat from 1 to 6";
            return std::nullopt;
        }
        return out;
    } catch (const Json::exception& e) {
        *why = e.what();
    } catch (const std::exception& e) {
        *why = e.what();
    }
    return std::nullopt;
}

bool MatchSave::Fits(std::string* why) const {
    const bool computerToRoll =
        match.waiting == rules::Waiting::Roll && match.current >= 0 &&
        match.current < static_cast<int>(match.seats.size()) &&
        match.seats[static_cast<std::size_t>(match.current)].kind == SeatKind::Computer;
    if (computerRoll.has_value() != computerToRoll) {
        *why = "a computer's roll pending for a seat that does not wait for one";
        return false;
    }
    Random probe;
    if (!probe.SetState(random)) {
        *why = "the random generator's state is not one";
        return false;
    }
    return true;
}
