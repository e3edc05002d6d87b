/*
 * Turns requests to play clips into voices on the process's mixer. A long looping clip goes to the
 * single music slot, either hooked in as a stream or played by SDL_mixer itself; the rest take the
 * first idle channel. Each started voice gets a fresh serial, recorded for its channel or for the
 * music, and later calls act on a voice only while that record still matches. Clips are shared
 * with their callers, but their mixer data is released here before the mixer closes.
 */
#include "platform/engine/audio/MixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/engine/audio/ClipDecoder.h"
#include "platform/engine/audio/LateChunk.h"
#include "platform/engine/audio/Mixer.h"
#include "platform/engine/audio/MixerClip.h"
#include "platform/engine/audio/MusicStream.h"

namespace {

constexpr int initialChannels = 16;
// Far beyond normal play (a few voice lines, effects and music); keeps a runaway caller from
// growing the mixer without bound.
constexpr int maxChannels = 256;
// The voice number of what streams as music, past every mixer channel.
constexpr int musicChannel = maxChannels;
// A looping clip at least this long (a scene's music) streams rather than being decoded
// whole; shorter ones (voice lines, effects) are decoded ahead.
constexpr float streamSeconds = 15;

int ToMixVolume(float volume) {
    // Adding a half rounds to the nearest step: with a maximum of 128, a volume of 0.7 gives 89.6
    // and so 90. Values outside 0 to 1 are clamped first.
    return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

MixerOutput::MixerOutput() = default;

std::unique_ptr<MixerOutput> MixerOutput::Open(int rate, int channels, std::string* error) {
    Mixer& mixer = Mixer::Get();
    if (mixer.open) {
        *error = "the mixer is held by another engine";
        return nullptr;
    }
    if (!mixer.Open(rate, channels, error)) {
        return nullptr;
    }
    ++mixer.users;
    std::unique_ptr<MixerOutput> output(new MixerOutput());
    // One entry for each channel the mixer really allocated. Serials start at 1, so 0 matches no
    // started voice.
    output->owners.assign(static_cast<std::size_t>(Mix_AllocateChannels(initialChannels)), 0);
    output->decoder =
        std::make_unique<ClipDecoder>(mixer.format, mixer.channels, mixer.frequency, streamSeconds);
    return output;
}

MixerOutput::~MixerOutput() {
    // Playback stops before any samples go: late chunks may view a clip's samples, and the hooked
    // stream belongs to a clip, so both are let go before the clips are freed.
    Mix_HaltChannel(-1);
    HaltMusic();
    lateChunks.clear();
    // The decoder stops before the clips it writes into go.
    decoder.reset();
    for (auto& clip : clips) {
        // Callers may still hold the clip, so its mixer data is released now rather than in its
        // destructor, which could run after the mixer has closed.
        clip->Free();
    }
    if (--Mixer::Get().users == 0) {
        Mixer::Get().Close();
    }
}

AudioClipPtr MixerOutput::MakeClip(const std::string& path, float length, bool decodeAhead) {
    auto clip =
        std::make_shared<MixerClip>(path, std::filesystem::path(path).stem().string(), length);
    clips.push_back(clip);
    if (decodeAhead) {
        // Heard ones are ready by the time they play: decoded ahead, off the main thread.
        decoder->Queue(path, clip->AheadSlot());
    }
    return clip;
}

int MixerOutput::SoundingCount() const {
    // Music is not a mixer channel, so it is counted separately.
    return Mix_Playing(-1) + (MusicSounding() ? 1 : 0);
}

void MixerOutput::FinishDecodingAhead() {
    decoder->Finish();
}

int MixerOutput::PlayedFromDecodedAhead() const {
    int count = 0;
    for (const auto& clip : clips) {
        count += clip->FromDecodedAhead() ? 1 : 0;
    }
    return count;
}

SoundVoice MixerOutput::Start(const AudioClip& clip, bool loop, float volume, double late) {
    const auto* mixerClip = dynamic_cast<const MixerClip*>(&clip);
    if (mixerClip == nullptr) {
        return {};
    }
    // A long looping clip streams, when nothing else streams now.
    if (loop && !MusicSounding() && mixerClip->Length() >= streamSeconds) {
        // Nothing sounds here, yet a stream that broke may still be hooked; it must be unhooked
        // before a stream is moved by Seek.
        HaltMusic();
        // Started 50 s late, a 40 s loop begins at 10 s. The length is at least streamSeconds
        // here, so the divisor is not zero.
        const double at = late > 0 ? std::fmod(late, static_cast<double>(clip.Length())) : 0;
        Mix_VolumeMusic(ToMixVolume(volume));
        if (MusicStream* stream = mixerClip->Stream()) {
            // Decoded as it plays until the whole loop, decoded ahead, is there; then mixed
            // from the samples kept.
            if (std::shared_ptr<DecodedSamples> slot = stream->TakeAheadSlot()) {
                decoder->QueueWhole(mixerClip->Path(), std::move(slot));
            }
            stream->Seek(at);
            Mix_HookMusic(&MusicStream::Hook, stream);
            musicStream = stream;
            musicOwner = nextSerial++;
            return {musicChannel, musicOwner};
        }
        if (Mix_Music* music = mixerClip->Music()) {
            // The -1 repeats the music without end. If this fails too, the clip goes on to play
            // from a channel as a decoded chunk.
            if ((at > 0 ? Mix_FadeInMusicPos(music, -1, 0, at) : Mix_PlayMusic(music, -1)) == 0) {
                musicOwner = nextSerial++;
                return {musicChannel, musicOwner};
            }
            Log::Error("Sound " + clip.Name() + " cannot stream: " + Mix_GetError());
        }
    }
    Mix_Chunk* chunk = mixerClip->Chunk();
    if (chunk == nullptr) {
        return {};
    }
    std::unique_ptr<LateChunk> lateChunk;
    if (late > 0) {
        // The samples from where the sound would be by now.
        std::erase_if(lateChunks, [this](const std::unique_ptr<LateChunk>& c) {
            return !IsSounding({c->channel, c->serial});
        });
        const auto frameBytes = static_cast<std::size_t>(Mixer::Get().BytesPerFrame());
        const std::size_t frames = frameBytes > 0 ? chunk->alen / frameBytes : 0;
        // At 22,050 Hz, 7 s late is frame 154,350; in a looping clip of 66,150 frames the
        // remainder below is 22,050, one second in.
        std::size_t from = static_cast<std::size_t>(late * Mixer::Get().frequency);
        // A one-shot that would be over by now gets no voice, and an empty chunk must not reach
        // the remainder below.
        if (frames == 0 || (!loop && from >= frames)) {
            return {};
        }
        // When this comes to 0, the clip's own chunk plays from its start and no late chunk is
        // needed.
        from %= frames;
        if (from > 0) {
            lateChunk = std::make_unique<LateChunk>(*chunk, from * frameBytes, loop);
            chunk = lateChunk->Chunk();
        }
    }
    int channel = 0;
    // Finds the first idle channel; reaching the end of owners means that all are busy.
    while (channel < static_cast<int>(owners.size()) && Mix_Playing(channel) != 0) {
        ++channel;
    }
    if (channel == static_cast<int>(owners.size())) {
        if (channel >= maxChannels) {
            if (!channelsExhaustedReported) {
                channelsExhaustedReported = true;
                Log::Error("All " + std::to_string(maxChannels) +
                           " sound channels are busy; new sounds are dropped");
            }
            return {};
        }
        // Doubles the channels, 16 to 32 and so on up to 256. The old count is then the index of
        // the first new channel, unless the mixer gave no more.
        const int grown = Mix_AllocateChannels(std::min(channel * 2, maxChannels));
        owners.resize(static_cast<std::size_t>(grown), 0);
        if (channel >= grown) {
            return {};
        }
    }
    // Set before playing, so that the first samples mixed do not use the volume left by the
    // channel's previous voice.
    Mix_Volume(channel, ToMixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Error("Sound " + clip.Name() + " cannot play: " + Mix_GetError());
        return {};
    }
    const SoundVoice voice{channel, nextSerial++};
    // Replacing the serial makes any older voice on this channel stale, so halting it or changing
    // its volume does nothing to the new sound.
    owners[static_cast<std::size_t>(channel)] = voice.serial;
    if (lateChunk) {
        lateChunk->channel = voice.channel;
        lateChunk->serial = voice.serial;
        // Kept only once playback has begun, because the channel reads from it; on the failed
        // paths above it is freed on return.
        lateChunks.push_back(std::move(lateChunk));
    }
    return voice;
}

bool MixerOutput::IsSounding(const SoundVoice& voice) const {
    // The music's number lies past every index in owners, so it has to be handled before the
    // lookup there.
    if (voice.channel == musicChannel) {
        return voice.serial == musicOwner && MusicSounding();
    }
    return voice.channel >= 0 && voice.channel < static_cast<int>(owners.size()) &&
           owners[static_cast<std::size_t>(voice.channel)] == voice.serial &&
           Mix_Playing(voice.channel) != 0;
}

void MixerOutput::Halt(const SoundVoice& voice) {
    if (!IsSounding(voice)) {
        return;
    }
    if (voice.channel == musicChannel) {
        HaltMusic();
    } else {
        Mix_HaltChannel(voice.channel);
    }
}

void MixerOutput::SetVolume(const SoundVoice& voice, float volume) {
    if (!IsSounding(voice)) {
        return;
    }
    if (voice.channel == musicChannel) {
        Mix_VolumeMusic(ToMixVolume(volume));
    } else {
        Mix_Volume(voice.channel, ToMixVolume(volume));
    }
}

double MixerOutput::MusicPosition() const {
    if (!MusicSounding()) {
        return -1;
    }
    // A null argument asks SDL_mixer for the position of the music now playing.
    return musicStream ? musicStream->Position() : Mix_GetMusicPosition(nullptr);
}

bool MixerOutput::MusicSounding() const {
    if (musicOwner == 0) {
        return false;
    }
    // SDL_mixer does not count hooked music as playing, so a stream is judged by whether it has
    // broken.
    return musicStream ? !musicStream->Broken() : Mix_PlayingMusic() != 0;
}

void MixerOutput::HaltMusic() {
    // Once unhooked the stream is mixed no more: the mixer takes its lock to unhook it.
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltMusic();
    musicStream = nullptr;
    // With no owner, voices handed out for the music earlier no longer count as sounding.
    musicOwner = 0;
}
