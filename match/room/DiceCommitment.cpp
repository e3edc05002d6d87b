/*
 * Derives a device's secrets from its key, commits to them by hash and turns a roll's reveals into
 * a face and a pick. SecretFor gives the value, Commitment the hash made known ahead of it, Opens
 * compares the two once the value is out, and DrawFrom hashes the values together. Apart from
 * NewDeviceKey, which is random, the same inputs give the same result on every device.
 */
#include "match/room/DiceCommitment.h"

#include <array>

#include "match/room/Sodium.h"

namespace room {

namespace {

// sodium_bin2hex also writes a closing zero byte, so the buffer has room for it and pop_back drops
// it: 32 bytes make 65 characters, then 64.
std::string Hex(const unsigned char* bytes, std::size_t length) {
    std::string text(length * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, length);
    text.pop_back();
    return text;
}

std::array<unsigned char, crypto_hash_sha256_BYTES> Sha256(const std::string& text) {
    EnsureSodium();
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(text.data()),
                       text.size());
    return digest;
}

bool IsLowerHex(const std::string& text, std::size_t length) {
    if (text.size() != length) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// Reads eight bytes, highest first, whatever the machine's byte order: six zeros, then 1 and 2,
// give 258.
std::uint64_t Word(const unsigned char* bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

}  // namespace

std::string NewDeviceKey() {
    EnsureSodium();
    std::array<unsigned char, crypto_auth_hmacsha256_KEYBYTES> key{};
    randombytes_buf(key.data(), key.size());
    return Hex(key.data(), key.size());
}

std::string SecretFor(const std::string& deviceKey, const std::string& code, int seat, int k) {
    EnsureSodium();
    std::array<unsigned char, crypto_auth_hmacsha256_KEYBYTES> key{};
    sodium_hex2bin(key.data(), key.size(), deviceKey.data(), deviceKey.size(), nullptr, nullptr,
                   nullptr);
    const std::string message =
        "ludo-room-secret:" + code + ":" + std::to_string(seat) + ":" + std::to_string(k);
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> secret{};
    crypto_auth_hmacsha256(secret.data(), reinterpret_cast<const unsigned char*>(message.data()),
                           message.size(), key.data());
    sodium_memzero(key.data(), key.size());
    return Hex(secret.data(), secret.size());
}

std::string Commitment(const std::string& secret) {
    const auto digest = Sha256("ludo-room-commit:" + secret);
    return Hex(digest.data(), digest.size());
}

bool Opens(const std::string& secret, const std::string& commitment) {
    // Both lengths are checked first because the comparison below reads 64 characters of each.
    if (!IsLowerHex(secret, SecretHexLength) || !IsLowerHex(commitment, SecretHexLength)) {
        return false;
    }
    const std::string opened = Commitment(secret);
    return sodium_memcmp(opened.data(), commitment.data(), opened.size()) == 0;
}

int RollDraw::Pick(int choices) const {
    // One choice or none gives 0, which also keeps zero out of the modulo; a pickValue of 10 among
    // 3 gives 1.
    return choices > 1 ? static_cast<int>(pickValue % static_cast<std::uint64_t>(choices)) : 0;
}

RollDraw DrawFrom(const std::string& code, int n, const std::vector<std::string>& reveals) {
    std::string text = "ludo-room-roll:" + code + ":" + std::to_string(n);
    // The order changes the hash, so every device must pass the reveals in the same one.
    for (const auto& reveal : reveals) {
        text += ":" + reveal;
    }
    const auto digest = Sha256(text);
    // 2^64 is no multiple of 6: the bias is below one in 10^18.
    RollDraw draw;
    draw.drawn = 1 + static_cast<int>(Word(digest.data()) % 6);
    // The pick takes the next eight bytes of the digest, not those that gave the face.
    draw.pickValue = Word(digest.data() + 8);
    return draw;
}

}  // namespace room
