#pragma once

#include <memory>
#include <string>

// A decoded sound (OGG or WAV) ready to play on an audio source.
class AudioClip {
public:
    virtual ~AudioClip() = default;
    // Where it came from (the file stem names it).
    virtual const std::string& Name() const = 0;
    // Length in seconds.
    virtual float Length() const = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;
