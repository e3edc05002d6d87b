/*
 * Draws room codes and checks or tidies typed ones, all against the one RoomCodeAlphabet.
 */
#include "match/room/RoomCode.h"

#include <cctype>
#include <cstring>

#include "match/room/Sodium.h"

namespace room {

std::string NewRoomCode() {
    EnsureSodium();
    const auto letters = static_cast<std::uint32_t>(std::strlen(RoomCodeAlphabet));
    std::string code;
    for (int i = 0; i < RoomCodeLength; ++i) {
        // randombytes_uniform gives each of the 31 letters the same chance, which a plain modulo
        // would not.
        code += RoomCodeAlphabet[randombytes_uniform(letters)];
    }
    return code;
}

bool IsRoomCode(const std::string& text) {
    if (text.size() != static_cast<std::size_t>(RoomCodeLength)) {
        return false;
    }
    for (const char c : text) {
        // strchr also finds the alphabet's closing zero, so a zero character is ruled out first.
        if (c == '\0' || std::strchr(RoomCodeAlphabet, c) == nullptr) {
            return false;
        }
    }
    return true;
}

std::string ReadRoomCode(const std::string& typed) {
    std::string code;
    for (const char c : typed) {
        if (c == ' ' || c == '-') {
            continue;
        }
        // "ab-c 234" becomes "ABC234"; the cast is needed because toupper is undefined for
        // negative values.
        code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return IsRoomCode(code) ? code : std::string();
}

}  // namespace room
