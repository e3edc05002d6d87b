#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio/SoundOutput.h"

class ClipDecoder;
class LateChunk;
class MixerClip;
class MusicStream;

// The SDL_mixer output: clips on mixer channels (more are made when all are busy), a long
// looping clip streamed as music, short ones decoded ahead on a thread of their own.
class MixerOutput : public SoundOutput {
public:
    // Open the process's mixer at this rate and channel count; nullptr with the reason.
    static std::unique_ptr<MixerOutput> Open(int rate, int channels, std::string* error);
    ~MixerOutput() override;
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    AudioClipPtr MakeClip(const std::string& path, float length, bool decodeAhead) override;
    int SoundingCount() const override;
    void FinishDecodingAhead() override;
    int PlayedFromDecodedAhead() const override;
    SoundVoice Start(const AudioClip& clip, bool loop, float volume, double late) override;
    bool IsSounding(const SoundVoice& voice) const override;
    void Halt(const SoundVoice& voice) override;
    void SetVolume(const SoundVoice& voice, float volume) override;
    double MusicPosition() const override;

private:
    MixerOutput();
    // Whether the music voice still sounds (streamed by us or by the mixer).
    bool MusicSounding() const;
    // Stop whatever streams as music.
    void HaltMusic();

    // The serial of the voice each channel last started.
    std::vector<std::uint64_t> owners;
    // The serial of the voice streaming as music; 0 for none.
    std::uint64_t musicOwner = 0;
    // The stream hooked into the mixer as its music (a clip's); nullptr when the mixer
    // streams a file itself or nothing streams.
    MusicStream* musicStream = nullptr;
    std::uint64_t nextSerial = 1;
    bool channelsExhaustedReported = false;
    std::vector<std::shared_ptr<MixerClip>> clips;
    // The samples of voices that started late, while they may sound.
    std::vector<std::unique_ptr<LateChunk>> lateChunks;
    std::unique_ptr<ClipDecoder> decoder;
};
