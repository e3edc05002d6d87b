/*
 * Recognises a picture by its first bytes and reads the width and height from fixed places in the
 * header, or for JPEG by walking its segments. The byte readers check no bounds, so each format
 * tests the length first. Every size passes through Dimensions, which refuses zero and what an int
 * cannot hold.
 */
#include "platform/engine/PictureSize.h"

#include <cstdint>

namespace {

// Where char is signed, 0xFF would widen to 0xFFFFFFFF without the cast.
std::uint32_t Byte(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]);
}
std::uint32_t Big16(const std::string& b, std::size_t at) {
    return Byte(b, at) << 8 | Byte(b, at + 1);
}
std::uint32_t Big32(const std::string& b, std::size_t at) {
    return Big16(b, at) << 16 | Big16(b, at + 2);
}
std::uint32_t Little16(const std::string& b, std::size_t at) {
    return Byte(b, at) | Byte(b, at + 1) << 8;
}
std::uint32_t Little32(const std::string& b, std::size_t at) {
    return Little16(b, at) | Little16(b, at + 2) << 16;
}

// The 64-bit parameters let a size too large for int arrive whole and be refused rather than wrap.
std::optional<PictureDimensions> Dimensions(std::uint64_t width, std::uint64_t height) {
    constexpr std::uint64_t largest = 0x7fffffff;
    if (width == 0 || height == 0 || width > largest || height > largest) {
        return std::nullopt;
    }
    return PictureDimensions{static_cast<int>(width), static_cast<int>(height)};
}

// JPEG: walk the markers to the first start-of-frame, which holds height then width.
std::optional<PictureDimensions> Jpeg(const std::string& b) {
    std::size_t at = 2;
    // Nine bytes reach the end of the width in a frame header: marker 2, length 2, precision 1,
    // height 2, width 2.
    while (at + 9 <= b.size()) {
        if (Byte(b, at) != 0xFF) {
            return std::nullopt;
        }
        const std::uint32_t marker = Byte(b, at + 1);
        // Extra 0xFF bytes may pad the space before a marker, so only one is stepped over.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // The three excluded values lie within the range but do not start a frame.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            return Dimensions(Big16(b, at + 7), Big16(b, at + 5));
        }
        // These markers stand alone, with no length after them to skip by.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker: a length of 16 moves on by 18.
        at += 2 + Big16(b, at + 2);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureDimensions> PictureSize::Read(const std::string& b) {
    if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
        b.compare(12, 4, "IHDR") == 0) {
        return Dimensions(Big32(b, 16), Big32(b, 20));
    }
    if (b.size() >= 4 && Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8) {
        return Jpeg(b);
    }
    if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
        return Dimensions(Little16(b, 6), Little16(b, 8));
    }
    if (b.size() >= 26 && b.compare(0, 2, "BM") == 0) {
        // Height is signed: negative for pictures stored top row first.
        const auto height = static_cast<std::int32_t>(Little32(b, 22));
        // Negated in 64 bits, since the lowest 32-bit height has no positive counterpart in 32
        // bits.
        return Dimensions(Little32(b, 18),
                          height < 0 ? -static_cast<std::int64_t>(height) : height);
    }
    return std::nullopt;
}
