/*
 * Turns rooms, actions and reveals into JSON documents and back, and works out the ids and the
 * database they are kept under. The ids are built from the room code and the numbers in a
 * document, and reading an action or a reveal builds its id again to compare. Each reader fills a
 * local value inside Parse and hands it over only after its checks, so a refused document leaves
 * the caller's object as it was. RoomReplay indexes its seats by what these readers let through.
 */
#include "match/room/RoomDocuments.h"

#include <cstdint>
#include <cstdio>

using nlohmann::json;

namespace room {

namespace {

// Zero padding makes ids sort as text in the order of their numbers: 123 gives 000123. This holds
// up to 999999; a larger number simply gets longer.
std::string Number(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06d", value);
    return text;
}

bool IsSeat(int seat) {
    return seat >= 0 && seat < RoomSeats;
}

// Reads fields of a document with their types checked; any fault is a reason.
template <typename Read>
bool Parse(const json& document, const char* type, std::string* why, Read read) {
    // value() throws on anything but an object, so is_object has to come first.
    if (!document.is_object() || document.value("type", "") != type) {
        *why = std::string("not a ") + type + " document";
        return false;
    }
    // A missing field makes at() throw and a wrong type makes get() throw; both end as a reason in
    // why, which must not be null.
    try {
        return read();
    } catch (const json::exception& fault) {
        *why = std::string("malformed ") + type + ": " + fault.what();
        return false;
    }
}

}  // namespace

// Only human seats count, so a login left on a seat of another kind does not hold it. Should a
// login stand on two seats, the lower one is given.
int Room::SeatOf(const std::string& user) const {
    for (int s = 0; s < static_cast<int>(seats.size()); ++s) {
        if (seats[static_cast<std::size_t>(s)].kind == "human" &&
            seats[static_cast<std::size_t>(s)].user == user) {
            return s;
        }
    }
    return -1;
}

int Room::SeatsInPlay() const {
    int count = 0;
    for (const auto& seat : seats) {
        // Open seats are left out like those that are off.
        count += seat.kind == "human" || seat.kind == "computer" ? 1 : 0;
    }
    return count;
}

std::string RoomDatabase(const std::string& code) {
    // FNV-1a: the same database for a code on every device and in tools/backend.
    std::uint32_t hash = 2166136261u;
    for (const char c : code) {
        // The multiplication is meant to wrap at 32 bits. The cast keeps a byte above 127 from
        // being sign-extended where char is signed, which would give another database there.
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    char name[16];
    std::snprintf(name, sizeof name, "rooms-%02u", static_cast<unsigned>(hash % RoomDatabases));
    return name;
}

std::string RoomId(const std::string& code) {
    return code + ":room";
}
// Writers of the same action number arrive at the same id: action 7 of ABC234 is ABC234:000007
// whoever writes it.
std::string ActionId(const std::string& code, int n) {
    return code + ":" + Number(n);
}
// The seat is part of the id, so the reveals of one roll stay separate documents: roll 5 of seat 2
// in ABC234 is ABC234:roll000005:2.
std::string RevealId(const std::string& code, int roll, int seat) {
    return code + ":roll" + Number(roll) + ":" + std::to_string(seat);
}

json ToDocument(const Room& room) {
    json seats = json::array();
    for (const auto& seat : room.seats) {
        seats.push_back({{"kind", seat.kind},
                         {"user", seat.user},
                         {"character", seat.character},
                         {"commit", seat.commit}});
    }
    return {{"_id", RoomId(room.code)}, {"type", "room"}, {"room", room.code},
            {"owner", room.owner},      {"seats", seats}, {"state", room.state},
            {"level", room.level}};
}

json ToDocument(const Action& action) {
    json document = {{"_id", ActionId(action.room, action.n)},
                     {"type", "action"},
                     {"room", action.room},
                     {"n", action.n},
                     {"seat", action.seat},
                     {"by", action.by},
                     {"kind", action.kind}};
    // Only the fields that belong to the kind are written. FromDocument asks for the same ones
    // with at(), so a change here needs its match there.
    if (action.kind == "choice") {
        document["pawn"] = action.pawn;
    }
    if (action.kind == "roll" || action.kind == "drop") {
        document["roll"] = action.roll;
    }
    if (action.kind == "roll") {
        document["reveal"] = action.reveal;
        document["commit"] = action.commit;
    }
    // Left out when false; the reader takes a missing field as false.
    if (action.timedOut) {
        document["timedOut"] = true;
    }
    return document;
}

json ToDocument(const Reveal& reveal) {
    return {{"_id", RevealId(reveal.room, reveal.roll, reveal.seat)},
            {"type", "reveal"},
            {"room", reveal.room},
            {"roll", reveal.roll},
            {"seat", reveal.seat},
            {"by", reveal.by},
            {"reveal", reveal.reveal},
            {"commit", reveal.commit}};
}

bool FromDocument(const json& document, Room& room, std::string* why) {
    return Parse(document, "room", why, [&] {
        Room read;
        read.code = document.at("room").get<std::string>();
        read.owner = document.at("owner").get<std::string>();
        read.state = document.at("state").get<std::string>();
        // The level may be missing and is then classic, while room, owner, state and seats are
        // required.
        read.level = document.value("level", "classic");
        const json& seats = document.at("seats");
        // The loop below writes into a vector of RoomSeats entries, so a longer array would run
        // past its end.
        if (!seats.is_array() || seats.size() != static_cast<std::size_t>(RoomSeats)) {
            *why = "a room needs four seats";
            return false;
        }
        for (std::size_t s = 0; s < seats.size(); ++s) {
            RoomSeat& seat = read.seats[s];
            seat.kind = seats[s].at("kind").get<std::string>();
            seat.user = seats[s].value("user", "");
            seat.character = seats[s].value("character", "");
            seat.commit = seats[s].value("commit", "");
            // An unknown kind is refused here because RoomReplay would otherwise take it for a
            // seat that is off.
            if (seat.kind != "open" && seat.kind != "human" && seat.kind != "computer" &&
                seat.kind != "off") {
                *why = "unknown seat kind " + seat.kind;
                return false;
            }
        }
        room = std::move(read);
        return true;
    });
}

bool FromDocument(const json& document, Action& action, std::string* why) {
    return Parse(document, "action", why, [&] {
        Action read;
        read.room = document.at("room").get<std::string>();
        read.n = document.at("n").get<int>();
        read.seat = document.at("seat").get<int>();
        read.by = document.at("by").get<std::string>();
        read.kind = document.at("kind").get<std::string>();
        read.timedOut = document.value("timedOut", false);
        if (read.kind == "choice") {
            read.pawn = document.at("pawn").get<int>();
        } else if (read.kind == "roll" || read.kind == "drop") {
            read.roll = document.at("roll").get<int>();
            if (read.kind == "roll") {
                read.reveal = document.at("reveal").get<std::string>();
                read.commit = document.at("commit").get<std::string>();
            }
        } else {
            *why = "unknown action " + read.kind;
            return false;
        }
        // The seat must be 0 to 3 since RoomReplay uses it as an index unchecked. The id must fit
        // the content: a document stored as action 7 that says n is 8 is refused.
        if (read.n < 1 || !IsSeat(read.seat) ||
            document.value("_id", "") != ActionId(read.room, read.n)) {
            *why = "action " + std::to_string(read.n) + " out of range or misnamed";
            return false;
        }
        action = std::move(read);
        return true;
    });
}

bool FromDocument(const json& document, Reveal& reveal, std::string* why) {
    return Parse(document, "reveal", why, [&] {
        Reveal read;
        read.room = document.at("room").get<std::string>();
        read.roll = document.at("roll").get<int>();
        read.seat = document.at("seat").get<int>();
        read.by = document.at("by").get<std::string>();
        read.reveal = document.at("reveal").get<std::string>();
        read.commit = document.at("commit").get<std::string>();
        // Rolls count from 0, unlike actions, so only a negative one is out of range.
        if (read.roll < 0 || !IsSeat(read.seat) ||
            document.value("_id", "") != RevealId(read.room, read.roll, read.seat)) {
            *why = "reveal out of range or misnamed";
            return false;
        }
        reveal = std::move(read);
        return true;
    });
}

}  // namespace room
