#pragma once

#include <optional>
#include <string>

// The length of a recording that nothing times ahead (the pack's catalogue times its own),
// measured by the libraries that read it: libvorbisfile for Ogg Vorbis, SDL for WAV.
class ClipLength {
public:
    // Seconds of the file's samples, as the mixer measures them once decoded; nothing, with
    // the reason, when the file is neither or is broken.
    static std::optional<float> Measure(const std::string& path, std::string* problem);
};
