/*
 * Opens an Ogg Vorbis file with libvorbisfile and decodes it into 16-bit samples; the open flag
 * marks a decoder that owns the file, so a failed Open clears nothing.
 */
#include "platform/engine/audio/VorbisFile.h"

#include <algorithm>
#include <cstdio>

std::unique_ptr<VorbisFile> VorbisFile::Open(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    std::unique_ptr<VorbisFile> opened(new VorbisFile());
    // On success the file is the decoder's to close.
    if (ov_open_callbacks(file, &opened->vorbis, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
        std::fclose(file);
        return nullptr;
    }
    opened->open = true;
    return opened;
}

VorbisFile::~VorbisFile() {
    if (open) {
        ov_clear(&vorbis);
    }
}

std::size_t VorbisFile::Read(Uint8* into, std::size_t bytes) {
    const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    std::size_t filled = 0;
    int section = 0;
    while (filled < bytes) {
        // One call may return far less than asked, hence the loop; the 65536-byte cap keeps the
        // size within an int.
        const long got = ov_read(&vorbis, reinterpret_cast<char*>(into + filled),
                                 static_cast<int>(std::min<std::size_t>(bytes - filled, 1 << 16)),
                                 bigEndian, 2, 1, &section);
        // OV_HOLE is negative, so it must be tested before the check below, or a gap would end the
        // read.
        if (got == OV_HOLE) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}
