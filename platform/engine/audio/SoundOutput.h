#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/audio/AudioClip.h"

// One sound started on an output's channel; stale once the channel plays something else.
struct SoundVoice {
    int channel = -1;
    std::uint64_t serial = 0;
};

// A sound output that plays clips (the mixer); an AudioDevice with
// sound plays through one. Its clips fall silent when it closes.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // A clip of this file lasting `length` seconds, to be played here; with decodeAhead its
    // samples are decoded off the main thread before it first plays.
    virtual AudioClipPtr MakeClip(const std::string& path, float length, bool decodeAhead) = 0;
    // How many channels are sounding now, streamed music included.
    virtual int SoundingCount() const = 0;
    // Wait until every clip queued for decoding ahead is decoded.
    virtual void FinishDecodingAhead() = 0;
    // Start one of this output's clips on a free channel, `late` seconds into it (a sound
    // asked for before the output was open); an empty voice if it cannot, or if a clip that
    // plays once is over by then.
    virtual SoundVoice Start(const AudioClip& clip, bool loop, float volume, double late) = 0;
    // Whether the voice is still sounding.
    virtual bool IsSounding(const SoundVoice& voice) const = 0;
    // Stop the voice if it still sounds.
    virtual void Halt(const SoundVoice& voice) = 0;
    // Change the voice's volume (0 to 1) if it still sounds.
    virtual void SetVolume(const SoundVoice& voice, float volume) = 0;
    // Seconds into the music streaming now, or a negative number when none streams (tests).
    virtual double MusicPosition() const = 0;
    // How many of its clips play from samples decoded ahead (tests).
    virtual int PlayedFromDecodedAhead() const = 0;
};
