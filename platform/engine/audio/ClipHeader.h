#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What a sound file's header says of its samples, read without decoding any of them.
struct ClipHeader {
    // The kinds of sound file the mixer plays.
    enum class Format { Ogg, Wav, Flac, Mp3 };

    // Sample frames a second.
    int rate = 0;
    // Channels a frame.
    int channels = 0;
    // Sample frames in the whole stream; nothing when the format's header does not tell
    // (then only decoding gives the length).
    std::optional<std::int64_t> frames;

    // The length in seconds, as the mixer measures a decoded clip; 0 when unknown.
    float Seconds() const;

    // The kind of sound a file's first bytes show; nothing, with the reason, when it is none.
    static std::optional<Format> Sniff(const std::string& path, std::string* problem);
    // Sniff, but kept for the process by path (a series of matches sniffs each file once).
    // Any thread.
    static std::optional<Format> SniffKept(const std::string& path, std::string* problem);
    // Read the header of an OGG Vorbis, WAV, FLAC or MP3 file; nothing, with the reason,
    // when the file is none of them or its header is broken.
    static std::optional<ClipHeader> Read(const std::string& path, std::string* problem);
    // Read, but kept for the process: a file of the same path is read once however many
    // engines (a series of matches) ask for it. Any thread.
    static std::optional<ClipHeader> ReadKept(const std::string& path, std::string* problem);
    // Keep what a reader of the whole file (a decoder) learnt of its header, for ReadKept.
    static void Keep(const std::string& path, const ClipHeader& header);
};
