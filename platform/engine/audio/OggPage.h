#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// One whole and intact page of an Ogg file, found in a buffer that holds it.
struct OggPage {
    // The largest page: a 27-byte header, 255 lacing values and 255 segments of 255 bytes.
    static constexpr std::size_t maxBytes = 27 + 255 + 255 * 255;

    // Header flags: continued packet, first page, last page.
    unsigned char flags = 0;
    // The position (sample frames) after the last packet that ends on the page; -1 for none.
    std::int64_t granule = 0;
    // The logical stream it belongs to.
    std::uint32_t serial = 0;
    // The lacing values, one a segment, pointing into the buffer.
    const unsigned char* lacing = nullptr;
    // How many lacing values there are.
    int segments = 0;
    // Where the segments' bytes start, in the buffer.
    const unsigned char* body = nullptr;
    // Bytes of the whole page.
    std::size_t size = 0;

    // Whether its first segment goes on with a packet of the page before.
    bool Continued() const { return (flags & 0x01) != 0; }
    // Whether it is the first page of its stream.
    bool Begins() const { return (flags & 0x02) != 0; }

    // The page at the start of `data`, if a whole one is there and its checksum holds.
    static std::optional<OggPage> At(const unsigned char* data, std::size_t available);
};

// A 32-bit little-endian number, as Ogg and Vorbis store them.
std::uint32_t OggLittle32(const unsigned char* p);
