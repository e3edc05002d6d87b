#pragma once

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <memory>
#include <string>

// An Ogg Vorbis file open for decoding into 16-bit samples in the machine's byte order: what
// the clip decoder and the music stream both read.
class VorbisFile {
public:
    // The file opened; nullptr when it cannot be read or is not Ogg Vorbis.
    static std::unique_ptr<VorbisFile> Open(const std::string& path);
    ~VorbisFile();
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    // Its stream's rate and channels; nullptr when the file gives none.
    const vorbis_info* Info() { return ov_info(&vorbis, -1); }
    // Sample frames in all, as its pages say (negative when unknown).
    ogg_int64_t Frames() { return ov_pcm_total(&vorbis, -1); }
    // Whether it is one plain stream that can seek: what a loop read again and again needs.
    bool OneSeekableStream() { return ov_streams(&vorbis) == 1 && ov_seekable(&vorbis) != 0; }
    // Whether it is one plain stream.
    bool OneStream() { return ov_streams(&vorbis) == 1; }
    // Go to this sample frame; false when it cannot.
    bool Seek(std::size_t frame) {
        return ov_pcm_seek(&vorbis, static_cast<ogg_int64_t>(frame)) == 0;
    }
    // Decode up to `bytes` bytes of samples into `into`, skipping holes; how many came. Fewer
    // than asked for means the file ended or broke.
    std::size_t Read(Uint8* into, std::size_t bytes);

private:
    VorbisFile() = default;

    OggVorbis_File vorbis{};
    bool open = false;
};
