#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Handle.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/SoundOutput.h"

class AudioSource;

// The sound output: the media back end's mixer channels, or silence when headless or without a
// device (then no mixer is loaded at all). A clip's length comes from its file's header, so a
// run without sound decodes nothing. With sound, the clips loaded are decoded ahead on a thread
// of their own, and a scene's long looping music streams instead of being decoded whole.
class AudioDevice {
public:
    // What a source started, for tests and tools.
    using PlayListener = std::function<void(const AudioClip&, bool oneShot, float volume)>;

    // Open the output at this rate and channel count (the pack's own, so that its clips
    // play unconverted); headless runs open no mixer and play nothing.
    explicit AudioDevice(bool headless, int rate = 22050, int channels = 1);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Whether clips play on mixer channels (also on SDL's dummy driver); false when headless
    // or when no device could be opened.
    bool Available() const { return available; }
    // Load (and keep) a clip from a file; nullptr with an error line if it fails.
    AudioClipPtr Load(const std::string& path);
    // Called for every play request.
    void SetPlayListener(PlayListener listener) { playListener = std::move(listener); }
    // How many mixer channels are sounding now, streamed music included (diagnostics, tests).
    int SoundingCount() const;
    // Wait until every clip loaded so far is decoded ahead (tests, tools).
    void FinishDecodingAhead();
    // How many clips play from samples decoded ahead (tests).
    int PlayedFromDecodedAhead() const;

private:
    friend class AudioSource;

    // One sound started on a channel; stale once the channel plays something else.
    using Voice = SoundVoice;

    // Start a clip on a free channel (more channels are made when all are busy).
    Voice Start(const AudioClip& clip, bool loop, float volume);
    // Whether the voice is still sounding.
    bool IsSounding(const Voice& voice) const;
    void Halt(const Voice& voice);
    void SetVolume(const Voice& voice, float volume);
    void NotifyPlay(const AudioClip& clip, bool oneShot, float volume) const;
    // Read as empty once the device is gone (sources may outlive it).
    Handle<AudioDevice> GetHandle() { return Handle<AudioDevice>(this, token); }

    // The mixer; nullptr when headless or without a device.
    std::unique_ptr<SoundOutput> output;
    std::map<std::string, AudioClipPtr> clips;
    bool available = false;
    PlayListener playListener;
    LifeToken token = std::make_shared<bool>(true);
};
