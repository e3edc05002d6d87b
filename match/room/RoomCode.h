#pragma once

#include <string>

// The short code a room is joined by: six characters read out to friends, from an alphabet
// without the look-alikes 0/O and 1/I/L.
namespace room {

inline constexpr int RoomCodeLength = 6;
inline constexpr const char* RoomCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

// A new code drawn from the system's secure generator.
std::string NewRoomCode();
// Whether text is a well-formed code (upper case, as shown).
bool IsRoomCode(const std::string& text);
// What a player typed, as a code: spaces dropped, lower case raised; empty when it is none.
std::string ReadRoomCode(const std::string& typed);

}  // namespace room
