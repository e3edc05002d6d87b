#include "platform/engine/audio/OggLength.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// The largest page: a 27-byte header, 255 lacing values and 255 segments of 255 bytes.
constexpr std::size_t maxPageBytes = 27 + 255 + 255 * 255;

std::uint32_t Little32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int64_t Little64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return static_cast<std::int64_t>(v);
}

// The page checksum: CRC-32 with the polynomial 0x04C11DB7, unreflected, starting at 0.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int b = 0; b < 8; ++b) {
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            }
            t[i] = r;
        }
        return t;
    }();
    return table;
}

// One whole page found in a buffer.
struct Page {
    unsigned char flags = 0;
    std::int64_t granule = 0;
    std::uint32_t serial = 0;
    // Packet pieces: the lacing values and where the body starts.
    const unsigned char* lacing = nullptr;
    int segments = 0;
    const unsigned char* body = nullptr;
    // Bytes of the whole page.
    std::size_t size = 0;

    bool Continued() const { return (flags & 0x01) != 0; }
    bool Begins() const { return (flags & 0x02) != 0; }
};

// The page at the start of `data`, if a whole and intact one is there.
std::optional<Page> PageAt(const unsigned char* data, std::size_t available) {
    if (available < 27 || std::memcmp(data, "OggS", 4) != 0 || data[4] != 0) {
        return std::nullopt;
    }
    Page page;
    page.flags = data[5];
    page.granule = Little64(data + 6);
    page.serial = Little32(data + 14);
    page.segments = data[26];
    if (available < 27u + page.segments) {
        return std::nullopt;
    }
    page.lacing = data + 27;
    std::size_t bodyBytes = 0;
    for (int i = 0; i < page.segments; ++i) {
        bodyBytes += page.lacing[i];
    }
    page.size = 27 + page.segments + bodyBytes;
    if (available < page.size) {
        return std::nullopt;
    }
    page.body = page.lacing + page.segments;
    const auto& table = CrcTable();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size; ++i) {
        // The checksum is computed with its own field as zeros.
        const unsigned char byte = i >= 22 && i < 26 ? 0 : data[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    if (crc != Little32(data + 22)) {
        return std::nullopt;
    }
    return page;
}

// Bits of a packet read as Vorbis packs them: least significant bit first.
class Bits {
public:
    explicit Bits(std::string_view data) : data(data) {}
    std::size_t Size() const { return data.size() * 8; }
    unsigned Bit(std::size_t at) const {
        return (static_cast<unsigned char>(data[at >> 3]) >> (at & 7)) & 1u;
    }
    std::uint32_t Read(std::size_t at, int count) const {
        std::uint32_t v = 0;
        for (int i = 0; i < count; ++i) {
            v |= Bit(at + static_cast<std::size_t>(i)) << i;
        }
        return v;
    }

private:
    std::string_view data;
};

int BitsFor(unsigned value) {
    int bits = 0;
    while (value != 0) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

// The block flag of each mode, from the end of the setup header: after the mode count (6
// bits) come 41 bits a mode (block flag, window and transform type, both 0, and the mapping),
// then the framing bit. The count that reads back consistently the furthest is the one.
std::optional<std::vector<bool>> ModeBlockFlags(std::string_view setup) {
    if (setup.size() < 12 || setup.substr(0, 7) != "\x05vorbis" || setup.substr(8, 3) != "BCV") {
        return std::nullopt;
    }
    const Bits bits(setup);
    const auto last = static_cast<unsigned char>(setup.back());
    if (last == 0) {
        return std::nullopt;
    }
    const std::size_t framing = bits.Size() - 8 + static_cast<std::size_t>(BitsFor(last) - 1);
    std::optional<std::vector<bool>> found;
    std::vector<bool> flags;
    for (std::size_t count = 1; count <= 64 && 41 * count + 6 <= framing; ++count) {
        const std::size_t mode = framing - 41 * count;
        if (bits.Read(mode + 1, 16) != 0 || bits.Read(mode + 17, 16) != 0 ||
            bits.Read(mode + 33, 8) > 63) {
            break;
        }
        flags.insert(flags.begin(), bits.Bit(mode) != 0);
        if (bits.Read(mode - 6, 6) + 1 == count) {
            found = flags;
        }
    }
    return found;
}

// Reads the packets of one logical stream page by page.
class PacketReader {
public:
    explicit PacketReader(std::uint32_t serial) : serial(serial) {}
    // Take a page's packets; false if it is not of this stream or breaks its order.
    bool Take(const Page& page, std::vector<std::string>* completed) {
        if (page.serial != serial || page.Continued() != !partial.empty()) {
            return false;
        }
        const unsigned char* at = page.body;
        for (int i = 0; i < page.segments; ++i) {
            partial.append(reinterpret_cast<const char*>(at), page.lacing[i]);
            at += page.lacing[i];
            if (page.lacing[i] < 255) {
                completed->push_back(std::move(partial));
                partial.clear();
            }
        }
        return true;
    }
    // Whether a packet goes on to the next page.
    bool Partial() const { return !partial.empty(); }

private:
    std::uint32_t serial;
    std::string partial;
};

struct Identification {
    int channels = 0;
    int rate = 0;
    int shortBlock = 0;
    int longBlock = 0;
};

std::optional<Identification> ReadIdentification(std::string_view packet) {
    if (packet.size() != 30 || packet.substr(0, 7) != "\x01vorbis") {
        return std::nullopt;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(packet.data());
    Identification id;
    id.channels = p[11];
    const std::uint32_t rate = Little32(p + 12);
    id.shortBlock = 1 << (p[28] & 0x0F);
    id.longBlock = 1 << (p[28] >> 4);
    if (Little32(p + 7) != 0 || id.channels == 0 || rate == 0 || rate > 0x7FFFFFFFu ||
        id.shortBlock < 64 || id.longBlock < id.shortBlock || id.longBlock > 8192 ||
        (p[29] & 1) == 0) {
        return std::nullopt;
    }
    id.rate = static_cast<int>(rate);
    return id;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::vector<unsigned char> ReadAt(std::FILE* file, long offset, std::size_t bytes) {
    std::vector<unsigned char> data(bytes);
    if (std::fseek(file, offset, SEEK_SET) != 0) {
        return {};
    }
    data.resize(std::fread(data.data(), 1, bytes, file));
    return data;
}

// The position of the last intact page of the file, if it belongs to `serial`.
std::optional<std::int64_t> LastGranule(std::FILE* file, long size, std::uint32_t serial) {
    const long from =
        size > static_cast<long>(maxPageBytes) ? size - static_cast<long>(maxPageBytes) : 0;
    const std::vector<unsigned char> tail =
        ReadAt(file, from, static_cast<std::size_t>(size - from));
    for (std::size_t at = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; at-- > 0;) {
        if (tail[at] != 'O') {
            continue;
        }
        if (const std::optional<Page> page = PageAt(tail.data() + at, tail.size() - at)) {
            if (page->serial != serial || page->granule < 0) {
                return std::nullopt;
            }
            return page->granule;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ClipHeader> ReadOggLength(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) {
        return std::nullopt;
    }
    const long size = std::ftell(file.get());
    if (size <= 0) {
        return std::nullopt;
    }
    // The headers and the first audio page are near the start; read more only if needed.
    std::vector<unsigned char> head;
    std::size_t at = 0;
    auto nextPage = [&]() -> std::optional<Page> {
        for (;;) {
            if (std::optional<Page> page = PageAt(head.data() + at, head.size() - at)) {
                at += page->size;
                return page;
            }
            if (head.size() >= static_cast<std::size_t>(size) || head.size() - at >= maxPageBytes) {
                // The end of the file, or no intact page where one must start.
                return std::nullopt;
            }
            const std::size_t want = head.empty() ? 16384 : head.size() * 2;
            head = ReadAt(file.get(), 0, want);
        }
    };

    const std::optional<Page> first = nextPage();
    if (!first || !first->Begins()) {
        return std::nullopt;
    }
    PacketReader packets(first->serial);
    std::vector<std::string> headers;
    packets.Take(*first, &headers);
    if (headers.size() != 1 || packets.Partial()) {
        return std::nullopt;
    }
    const std::optional<Identification> id = ReadIdentification(headers[0]);
    if (!id) {
        return std::nullopt;
    }
    // The comment and setup headers, which end a page of their own.
    while (headers.size() < 3 || packets.Partial()) {
        const std::optional<Page> page = nextPage();
        if (!page || page->Begins() || !packets.Take(*page, &headers)) {
            return std::nullopt;
        }
    }
    if (headers.size() != 3 || headers[1].substr(0, 7) != "\x03vorbis") {
        return std::nullopt;
    }
    const std::optional<std::vector<bool>> modes = ModeBlockFlags(headers[2]);
    if (!modes) {
        return std::nullopt;
    }
    const int modeBits = BitsFor(static_cast<unsigned>(modes->size() - 1));

    // Where the first audio page's last packet ends, less the samples its packets make: the
    // stream's first sample (above 0 when samples were trimmed off its start).
    std::int64_t accumulated = 0;
    int lastBlock = -1;
    std::int64_t start = 0;
    for (;;) {
        const std::optional<Page> page = nextPage();
        std::vector<std::string> audio;
        if (!page || page->Begins() || !packets.Take(*page, &audio)) {
            return std::nullopt;
        }
        for (const std::string& packet : audio) {
            if (packet.empty() || (packet[0] & 1) != 0) {
                continue;
            }
            const unsigned mode =
                (static_cast<unsigned char>(packet[0]) >> 1) & ((1u << modeBits) - 1);
            if (mode >= modes->size()) {
                continue;
            }
            const int block = (*modes)[mode] ? id->longBlock : id->shortBlock;
            if (lastBlock != -1) {
                accumulated += (lastBlock + block) >> 2;
            }
            lastBlock = block;
        }
        if (page->granule != -1) {
            start = std::max<std::int64_t>(page->granule - accumulated, 0);
            break;
        }
    }
    const std::optional<std::int64_t> end = LastGranule(file.get(), size, first->serial);
    if (!end) {
        return std::nullopt;
    }
    ClipHeader header;
    header.rate = id->rate;
    header.channels = id->channels;
    header.frames = std::max<std::int64_t>(*end - start, 0);
    return header;
}
