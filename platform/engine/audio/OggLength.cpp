#include "platform/engine/audio/OggLength.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/engine/audio/OggPage.h"

namespace {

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
    bool Take(const OggPage& page, std::vector<std::string>* completed) {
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
    const std::uint32_t rate = OggLittle32(p + 12);
    id.shortBlock = 1 << (p[28] & 0x0F);
    id.longBlock = 1 << (p[28] >> 4);
    if (OggLittle32(p + 7) != 0 || id.channels == 0 || rate == 0 || rate > 0x7FFFFFFFu ||
        id.shortBlock < 64 || id.longBlock < id.shortBlock || id.longBlock > 8192 ||
        (p[29] & 1) == 0) {
        return std::nullopt;
    }
    id.rate = static_cast<int>(rate);
    return id;
}

// A file open for reading, closed at the end of the scope.
class InputFile {
public:
    explicit InputFile(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~InputFile() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Its size in bytes; negative if it cannot be read.
    std::int64_t Size() const {
        struct stat info {};
        return fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : -1;
    }
    // Up to `bytes` bytes from `offset` on (fewer at the end or on an error).
    std::vector<unsigned char> Read(std::int64_t offset, std::size_t bytes) const {
        std::vector<unsigned char> data(bytes);
        std::size_t got = 0;
        while (got < bytes) {
            const ssize_t n = ::pread(fd, data.data() + got, bytes - got,
                                      static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        data.resize(got);
        return data;
    }

private:
    int fd;
};

// The position of the last intact page in these last bytes of a file, if it belongs to
// `serial`; nothing (nor a position) when no whole page is among them.
std::optional<std::optional<std::int64_t>> LastGranuleIn(const std::vector<unsigned char>& tail,
                                                         std::uint32_t serial) {
    // Searched from the end: a page found is the last whole one, since any later one would
    // also lie within these bytes.
    for (std::size_t at = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; at-- > 0;) {
        if (tail[at] != 'O') {
            continue;
        }
        if (const std::optional<OggPage> page = OggPage::At(tail.data() + at, tail.size() - at)) {
            if (page->serial != serial || page->granule < 0) {
                return std::optional<std::int64_t>();
            }
            return std::optional<std::int64_t>(page->granule);
        }
    }
    return std::nullopt;
}

// The position of the file's last intact page, if it belongs to `serial`: looked for in the
// last few kilobytes, then in as many bytes as the largest page takes.
std::optional<std::int64_t> LastGranule(const InputFile& file, std::int64_t size,
                                        const std::vector<unsigned char>& head,
                                        std::uint32_t serial) {
    if (head.size() == static_cast<std::size_t>(size)) {
        return LastGranuleIn(head, serial).value_or(std::nullopt);
    }
    for (const std::int64_t span :
         {std::int64_t{8192}, static_cast<std::int64_t>(OggPage::maxBytes)}) {
        const std::int64_t from = std::max<std::int64_t>(size - span, 0);
        const auto found =
            LastGranuleIn(file.Read(from, static_cast<std::size_t>(size - from)), serial);
        if (found || from == 0) {
            return found.value_or(std::nullopt);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ClipHeader> ReadOggLength(const std::string& path) {
    const InputFile file(path);
    const std::int64_t size = file.Size();
    if (size <= 0) {
        return std::nullopt;
    }
    // The headers and the first audio page are near the start; read more only if needed.
    std::vector<unsigned char> head;
    std::size_t at = 0;
    auto nextPage = [&]() -> std::optional<OggPage> {
        for (;;) {
            if (std::optional<OggPage> page = OggPage::At(head.data() + at, head.size() - at)) {
                at += page->size;
                return page;
            }
            // Pages follow one another; anything else between them is for the full reader.
            if (head.size() - at >= 4 && std::memcmp(head.data() + at, "OggS", 4) != 0) {
                return std::nullopt;
            }
            if (head.size() >= static_cast<std::size_t>(size) ||
                head.size() - at >= OggPage::maxBytes) {
                // The end of the file, or no intact page where one must start.
                return std::nullopt;
            }
            const std::size_t want = head.empty() ? 16384 : head.size() * 2;
            head = file.Read(0, want);
        }
    };

    const std::optional<OggPage> first = nextPage();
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
        const std::optional<OggPage> page = nextPage();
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
        const std::optional<OggPage> page = nextPage();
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
    const std::optional<std::int64_t> end = LastGranule(file, size, head, first->serial);
    if (!end) {
        return std::nullopt;
    }
    ClipHeader header;
    header.rate = id->rate;
    header.channels = id->channels;
    header.frames = std::max<std::int64_t>(*end - start, 0);
    return header;
}
