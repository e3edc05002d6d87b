#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/audio/AudioClip.h"

class AudioSource;

// The sound output: SDL_mixer channels, or silence when there is no device. Clips decode
// either way so that their lengths are known in headless runs.
class AudioDevice {
public:
    // What a source started, for tests and tools.
    using PlayListener = std::function<void(const AudioClip&, bool oneShot, float volume)>;

    // Open the output; headless runs decode clips but play nothing.
    explicit AudioDevice(bool headless);
    ~AudioDevice();

    // Whether sound is heard.
    bool Available() const { return available; }
    // Load (and keep) a clip from a file; nullptr with an error line if it fails.
    AudioClipPtr Load(const std::string& path);
    // Called for every play request.
    void SetPlayListener(PlayListener listener) { playListener = std::move(listener); }

private:
    friend class AudioSource;
    struct Impl;
    std::unique_ptr<Impl> impl;
    bool available = false;
    PlayListener playListener;
};
