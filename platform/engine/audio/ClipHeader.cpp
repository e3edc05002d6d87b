#include "platform/engine/audio/ClipHeader.h"

#include <vorbis/vorbisfile.h>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/engine/audio/OggLength.h"

namespace {

std::uint32_t Little32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Little16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The library that reads any Ogg Vorbis stream, loaded only for a file that the page reader
// does not take (a chained or multiplexed stream, damaged pages, ...).
struct VorbisFile {
    decltype(&ov_open_callbacks) open = nullptr;
    decltype(&ov_info) info = nullptr;
    decltype(&ov_pcm_total) total = nullptr;
    decltype(&ov_clear) clear = nullptr;

    static const VorbisFile* Get(std::string* error) {
        static const VorbisFile loaded = [] {
            VorbisFile v;
#ifdef __EMSCRIPTEN__
            // The browser build links it in.
            v = VorbisFile{&ov_open_callbacks, &ov_info, &ov_pcm_total, &ov_clear};
#else
            // Kept for the process; a decoder in the media back end may use it too.
            if (void* lib = dlopen("libvorbisfile.so.3", RTLD_NOW | RTLD_LOCAL)) {
                v.open = reinterpret_cast<decltype(open)>(dlsym(lib, "ov_open_callbacks"));
                v.info = reinterpret_cast<decltype(info)>(dlsym(lib, "ov_info"));
                v.total = reinterpret_cast<decltype(total)>(dlsym(lib, "ov_pcm_total"));
                v.clear = reinterpret_cast<decltype(clear)>(dlsym(lib, "ov_clear"));
            }
#endif
            return v;
        }();
        if (!loaded.open || !loaded.info || !loaded.total || !loaded.clear) {
            *error = "no Ogg Vorbis reader (libvorbisfile cannot be loaded)";
            return nullptr;
        }
        return &loaded;
    }
};

// The stream's own total of samples, from the Vorbis headers and the last page's position.
std::optional<ClipHeader> ReadOgg(const std::string& path, std::string* problem) {
    const VorbisFile* vorbisFile = VorbisFile::Get(problem);
    if (vorbisFile == nullptr) {
        return std::nullopt;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *problem = "cannot be opened";
        return std::nullopt;
    }
    OggVorbis_File vorbis;
    // On success the reader owns the file and ov_clear closes it.
    if (vorbisFile->open(file, &vorbis, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
        std::fclose(file);
        *problem = "not an OGG Vorbis stream";
        return std::nullopt;
    }
    std::optional<ClipHeader> header;
    const vorbis_info* info = vorbisFile->info(&vorbis, -1);
    const ogg_int64_t frames = vorbisFile->total(&vorbis, -1);
    if (info == nullptr || info->rate <= 0 || info->channels <= 0 || frames < 0) {
        *problem = "OGG Vorbis stream without a length";
    } else {
        header = ClipHeader{static_cast<int>(info->rate), info->channels, frames};
    }
    vorbisFile->clear(&vorbis);
    return header;
}

// The format chunk and the size of the data chunk of a RIFF WAVE file.
std::optional<ClipHeader> ReadWav(std::ifstream& file, std::string* problem) {
    file.seekg(12);
    ClipHeader header;
    int bytesPerFrame = 0;
    std::array<unsigned char, 8> chunk{};
    while (file.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) {
        const std::string_view id(reinterpret_cast<const char*>(chunk.data()), 4);
        const std::uint32_t size = Little32(chunk.data() + 4);
        if (id == "fmt " && size >= 16) {
            std::array<unsigned char, 16> format{};
            if (!file.read(reinterpret_cast<char*>(format.data()), format.size())) {
                break;
            }
            header.channels = Little16(format.data() + 2);
            header.rate = static_cast<int>(Little32(format.data() + 4));
            bytesPerFrame = Little16(format.data() + 12);
            file.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            if (bytesPerFrame <= 0 || header.rate <= 0 || header.channels <= 0) {
                break;
            }
            header.frames = size / bytesPerFrame;
            return header;
        } else {
            // Chunks are padded to an even size.
            file.seekg(size + (size & 1), std::ios::cur);
        }
    }
    *problem = "WAV file without a usable format and data chunk";
    return std::nullopt;
}

// The STREAMINFO block that every FLAC stream starts with.
std::optional<ClipHeader> ReadFlac(std::ifstream& file, std::string* problem) {
    std::array<unsigned char, 8 + 18> block{};
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(block.data()), block.size()) || (block[4] & 0x7F) != 0) {
        *problem = "FLAC file without its stream information";
        return std::nullopt;
    }
    const unsigned char* info = block.data() + 8;
    ClipHeader header;
    header.rate = (info[10] << 12) | (info[11] << 4) | (info[12] >> 4);
    header.channels = ((info[12] >> 1) & 0x07) + 1;
    const std::int64_t frames = (static_cast<std::int64_t>(info[13] & 0x0F) << 32) |
                                (static_cast<std::int64_t>(info[14]) << 24) | (info[15] << 16) |
                                (info[16] << 8) | info[17];
    if (header.rate <= 0) {
        *problem = "FLAC file without a sample rate";
        return std::nullopt;
    }
    // A total of 0 means the encoder did not know it.
    if (frames > 0) {
        header.frames = frames;
    }
    return header;
}

}  // namespace

float ClipHeader::Seconds() const {
    if (!frames || rate <= 0) {
        return 0;
    }
    return static_cast<float>(static_cast<double>(*frames) / rate);
}

std::optional<ClipHeader::Format> ClipHeader::Sniff(const std::string& path, std::string* problem) {
    // A plain read of the first bytes: a scene sniffs every recording of its catalogue.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *problem = "no such file";
        return std::nullopt;
    }
    char head[12] = {};
    std::setvbuf(file, nullptr, _IONBF, 0);
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    const std::string_view start(head, got);
    if (start.starts_with("OggS")) {
        return Format::Ogg;
    }
    if (start.size() == 12 && start.starts_with("RIFF") && start.substr(8) == "WAVE") {
        return Format::Wav;
    }
    if (start.starts_with("fLaC")) {
        return Format::Flac;
    }
    if (start.starts_with("ID3") ||
        (start.size() >= 2 && static_cast<unsigned char>(start[0]) == 0xFF &&
         (static_cast<unsigned char>(start[1]) & 0xE0) == 0xE0)) {
        return Format::Mp3;
    }
    *problem = "not an OGG, WAV, FLAC or MP3 file";
    return std::nullopt;
}

std::optional<ClipHeader> ClipHeader::Read(const std::string& path, std::string* problem) {
    // A plain Ogg Vorbis file (all of the pack's clips) is read from its pages at once.
    if (std::optional<ClipHeader> header = ReadOggLength(path)) {
        return header;
    }
    const std::optional<Format> format = Sniff(path, problem);
    if (!format) {
        return std::nullopt;
    }
    if (*format == Format::Ogg) {
        return ReadOgg(path, problem);
    }
    if (*format == Format::Mp3) {
        // An MP3 header tells no total; its length is known once it is decoded.
        return ClipHeader{};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *problem = "cannot be opened";
        return std::nullopt;
    }
    return *format == Format::Wav ? ReadWav(file, problem) : ReadFlac(file, problem);
}

namespace {

// Headers and kinds of sound read so far in the process, by path: a game's recordings do not
// change while it runs, so what was read once stands, with no look at the file again (that
// look was most of a series' cost for each clip).
std::mutex keptGuard;
std::map<std::string, ClipHeader> kept;
std::map<std::string, ClipHeader::Format> keptFormats;

}  // namespace

std::optional<ClipHeader> ClipHeader::ReadKept(const std::string& path, std::string* problem) {
    {
        const std::lock_guard lock(keptGuard);
        if (auto found = kept.find(path); found != kept.end()) {
            return found->second;
        }
    }
    std::optional<ClipHeader> header = Read(path, problem);
    if (header) {
        const std::lock_guard lock(keptGuard);
        kept.insert_or_assign(path, *header);
    }
    return header;
}

void ClipHeader::Keep(const std::string& path, const ClipHeader& header) {
    const std::lock_guard lock(keptGuard);
    kept.insert_or_assign(path, header);
}

std::optional<ClipHeader::Format> ClipHeader::SniffKept(const std::string& path,
                                                        std::string* problem) {
    {
        const std::lock_guard lock(keptGuard);
        if (auto found = keptFormats.find(path); found != keptFormats.end()) {
            return found->second;
        }
    }
    const std::optional<Format> format = Sniff(path, problem);
    if (format) {
        const std::lock_guard lock(keptGuard);
        keptFormats.insert_or_assign(path, *format);
    }
    return format;
}
