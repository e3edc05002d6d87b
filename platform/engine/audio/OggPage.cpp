/*
 * Recognises a whole Ogg page at the start of a buffer and describes it without copying. The
 * page's lacing and body pointers point into the caller's buffer, so they hold only until that
 * buffer is freed or reallocated. Each length is checked before the bytes it covers are read, and
 * the checksum comes last, once the full page is known to be there.
 */
#include "platform/engine/audio/OggPage.h"

#include <array>
#include <cstring>

namespace {

std::int64_t Little64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return static_cast<std::int64_t>(v);
}

// The page checksum: CRC-32 with the polynomial 0x04C11DB7, unreflected, starting at 0. Eight
// tables take eight bytes a step: the pack's clips have some hundreds of kilobytes of pages to
// check at every start.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

// Table k holds what a byte does to the checksum when k zero bytes follow it, so each table is the
// one before pushed through one more zero byte. The static is built once, on the first call, even
// with several threads.
const CrcTables& Crc() {
    static const CrcTables tables = [] {
        CrcTables t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int b = 0; b < 8; ++b) {
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            }
            t[0][i] = r;
        }
        for (std::size_t k = 1; k < t.size(); ++k) {
            for (std::size_t i = 0; i < 256; ++i) {
                t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
            }
        }
        return t;
    }();
    return tables;
}

std::uint32_t Big32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::uint32_t CrcOf(std::uint32_t crc, const unsigned char* data, std::size_t size) {
    const CrcTables& t = Crc();
    // The checksum so far is folded into the first four bytes. The first byte has seven after it
    // and so takes t[7]; the last takes t[0].
    for (; size >= 8; data += 8, size -= 8) {
        const std::uint32_t x = crc ^ Big32(data);
        const std::uint32_t y = Big32(data + 4);
        crc = t[7][x >> 24] ^ t[6][(x >> 16) & 0xFF] ^ t[5][(x >> 8) & 0xFF] ^ t[4][x & 0xFF] ^
              t[3][y >> 24] ^ t[2][(y >> 16) & 0xFF] ^ t[1][(y >> 8) & 0xFF] ^ t[0][y & 0xFF];
    }
    for (; size > 0; ++data, --size) {
        crc = (crc << 8) ^ t[0][((crc >> 24) ^ *data) & 0xFF];
    }
    return crc;
}

}  // namespace

std::uint32_t OggLittle32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::optional<OggPage> OggPage::At(const unsigned char* data, std::size_t available) {
    if (available < 27 || std::memcmp(data, "OggS", 4) != 0 || data[4] != 0) {
        return std::nullopt;
    }
    OggPage page;
    page.flags = data[5];
    page.granule = Little64(data + 6);
    page.serial = OggLittle32(data + 14);
    page.segments = data[26];
    // The lacing values must lie inside the buffer before they are summed.
    if (available < 27u + page.segments) {
        return std::nullopt;
    }
    page.lacing = data + 27;
    std::size_t bodyBytes = 0;
    for (int i = 0; i < page.segments; ++i) {
        bodyBytes += page.lacing[i];
    }
    // Two segments with lacing values 255 and 10 give 27 + 2 + 265 = 294 bytes.
    page.size = 27 + page.segments + bodyBytes;
    if (available < page.size) {
        return std::nullopt;
    }
    page.body = page.lacing + page.segments;
    // The checksum is computed with its own field as zeros.
    constexpr std::array<unsigned char, 4> zeros{};
    // Cutting the data into three runs does not change the result, as each run carries on from the
    // checksum before it.
    std::uint32_t crc = CrcOf(0, data, 22);
    crc = CrcOf(crc, zeros.data(), zeros.size());
    crc = CrcOf(crc, data + 26, page.size - 26);
    if (crc != OggLittle32(data + 22)) {
        return std::nullopt;
    }
    return page;
}
