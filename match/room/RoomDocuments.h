#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The documents a room is made of on the back end: the room itself (code, seats, state) and
// one document per action, numbered in order, beside one reveal per seat and roll. Only
// these travel; every device computes the match from them.
namespace room {

inline constexpr int RoomSeats = 4;

// One seat of a room.
struct RoomSeat {
    // "open" (nobody yet), "human" (a device holds it), "computer", "off".
    std::string kind = "open";
    // The login of the device that holds it (human seats).
    std::string user;
    // Its character key.
    std::string character;
    // Its device's commitment to its first reveal (human seats).
    std::string commit;
    bool operator==(const RoomSeat&) const = default;
};

// The room document.
struct Room {
    std::string code;
    // The login of the device that made it; it plays the computer seats.
    std::string owner;
    std::vector<RoomSeat> seats = std::vector<RoomSeat>(RoomSeats);
    // "open" while seats are taken, "playing" once the owner started it.
    std::string state = "open";
    // The computer's level for its seats.
    std::string level = "classic";
    bool operator==(const Room&) const = default;

    // The seat a login holds, or -1.
    int SeatOf(const std::string& user) const;
    // Seats in play once started (human or computer).
    int SeatsInPlay() const;
};

// One numbered action.
struct Action {
    std::string room;
    // Its number, from 1.
    int n = 0;
    // The seat it acts for.
    int seat = 0;
    // The login that wrote it.
    std::string by;
    // "roll", "choice" (of `pawn`) or "drop" (the seat is handed to the computer).
    std::string kind;
    int pawn = -1;
    // Played for a seat whose time ran out (by another device, as the computer would).
    bool timedOut = false;
    // Roll: the roll's number (from 0) and the writer's reveal for it with its next
    // commitment. Drop: the roll that goes on without the dropped seat.
    int roll = -1;
    std::string reveal;
    std::string commit;
    bool operator==(const Action&) const = default;
};

// A seat's reveal for a roll, written by its device as soon as the roll is awaited.
struct Reveal {
    std::string room;
    int roll = 0;
    int seat = 0;
    std::string by;
    std::string reveal;
    std::string commit;
    bool operator==(const Reveal&) const = default;
};

// Rooms are spread over this many databases ("rooms-00" to "rooms-255"), so that a write
// wakes only the feeds of the devices whose rooms share its database, and a cluster can
// place the databases on different nodes.
inline constexpr int RoomDatabases = 256;
// The database of a room.
std::string RoomDatabase(const std::string& code);

// Document ids: the room's, an action's ("ROOM:000123"), a reveal's.
std::string RoomId(const std::string& code);
std::string ActionId(const std::string& code, int n);
std::string RevealId(const std::string& code, int roll, int seat);

// The documents as JSON (with "_id" and "type"), and back: false with the reason when a
// document from the server is not one of ours.
nlohmann::json ToDocument(const Room& room);
nlohmann::json ToDocument(const Action& action);
nlohmann::json ToDocument(const Reveal& reveal);
bool FromDocument(const nlohmann::json& document, Room& room, std::string* why);
bool FromDocument(const nlohmann::json& document, Action& action, std::string* why);
bool FromDocument(const nlohmann::json& document, Reveal& reveal, std::string* why);

}  // namespace room
