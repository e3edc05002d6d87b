#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Commit and reveal of a room's dice. Each device commits to a secret value (the SHA-256 of
// it) before the roll it serves; at the roll it reveals the value and commits to its next.
// A face comes from the hash of all reveals of its roll, so nobody, the server included, can
// choose or foresee it, and every device can check each reveal against its commitment.
namespace room {

// Length of a secret and of a commitment as hexadecimal text.
inline constexpr std::size_t SecretHexLength = 64;

// A random key of a device (hexadecimal), the root of all its secrets.
std::string NewDeviceKey();
// The device's k-th secret (from 0) for a seat of a room: derived from its key, so a device
// that restarts reveals the values it committed to.
std::string SecretFor(const std::string& deviceKey, const std::string& code, int seat, int k);
// The commitment to a secret.
std::string Commitment(const std::string& secret);
// Whether a revealed value is a well-formed secret whose commitment is the one given.
bool Opens(const std::string& secret, const std::string& commitment);

// What a roll's reveals give: the drawn face (1 to 6, before the six guarantee) and a value
// from which the pick of a pawn brought out at random is taken.
struct RollDraw {
    int drawn = 1;
    std::uint64_t pickValue = 0;
    // The pick among this many pawns (at least one).
    int Pick(int choices) const;
};
// The draw of roll number n of a room from its reveals, in seat order.
RollDraw DrawFrom(const std::string& code, int n, const std::vector<std::string>& reveals);

}  // namespace room
