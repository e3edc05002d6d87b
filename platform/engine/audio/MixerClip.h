#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/ClipDecoder.h"
#include "platform/engine/audio/MusicStream.h"

struct Mix_Chunk;
struct _Mix_Music;

// A clip of a known length (a scene names hundreds of recordings and plays a few). Its
// samples, in the mixer's format, come from a ClipDecoder that decoded them ahead, or are
// decoded when it first plays; a long clip can instead stream as music.
class MixerClip : public AudioClip {
public:
    MixerClip(std::string path, std::string name, float length);
    ~MixerClip() override;

    const std::string& Name() const override { return name; }
    // The file it plays.
    const std::string& Path() const { return path; }
    float Length() const override { return length; }
    // Where the decoder puts the samples it decodes ahead for this clip.
    std::shared_ptr<DecodedSamples> AheadSlot() { return ahead; }
    // The samples, or nullptr when there is no mixer or the file cannot be decoded.
    Mix_Chunk* Chunk() const;
    // The file opened for streaming with its decoded samples kept, or nullptr when it is not
    // a plain stream at the mixer's rate and channel count (then it streams as Music).
    MusicStream* Stream() const;
    // The file opened for the mixer's own streaming, or nullptr (then it plays from Chunk).
    _Mix_Music* Music() const;
    // Whether its samples came from the decoder (tests).
    bool FromDecodedAhead() const { return !samples.empty(); }
    // Release the samples and the stream before the mixer closes; the clip stays silent after.
    void Free();

private:
    void Decode() const;

    std::string path;
    std::string name;
    std::shared_ptr<DecodedSamples> ahead = std::make_shared<DecodedSamples>();
    float length;
    mutable bool decoded = false;
    mutable bool musicOpened = false;
    mutable bool streamOpened = false;
    mutable std::unique_ptr<MusicStream> stream;
    // Samples from the decoder, which a chunk made from them points into.
    mutable std::vector<unsigned char> samples;
    mutable Mix_Chunk* chunk = nullptr;
    mutable _Mix_Music* music = nullptr;
};
