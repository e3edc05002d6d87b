#include "platform/engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/audio/ClipDecoder.h"
#include "platform/engine/audio/ClipHeader.h"
#include "platform/engine/audio/Mixer.h"
#include "platform/engine/audio/MixerClip.h"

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
    return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

struct AudioDevice::Impl {
    // The serial of the voice each channel last started.
    std::vector<std::uint64_t> owners;
    // The serial of the voice streaming as music; 0 for none.
    std::uint64_t musicOwner = 0;
    std::uint64_t nextSerial = 1;
    bool channelsExhaustedReported = false;
    std::map<std::string, std::shared_ptr<MixerClip>> clips;
    std::unique_ptr<ClipDecoder> decoder;
};

AudioDevice::AudioDevice(bool headless, int rate, int channels) : impl(std::make_unique<Impl>()) {
    // A run without sound opens no mixer: clip lengths come from the files' headers.
    if (headless) {
        return;
    }
    Mixer& mixer = Mixer::Get();
    std::string error;
    if (mixer.open) {
        error = "the mixer is held by another engine";
    } else {
        available = mixer.Open(rate, channels, &error);
    }
    if (!available) {
        Log::Error("No audio device (" + error + "); sounds are silent");
        return;
    }
    ++mixer.users;
    impl->owners.assign(static_cast<std::size_t>(Mix_AllocateChannels(initialChannels)), 0);
    impl->decoder =
        std::make_unique<ClipDecoder>(mixer.format, mixer.channels, mixer.frequency, streamSeconds);
}

AudioDevice::~AudioDevice() {
    *token = false;
    if (available) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // The decoder stops before the clips it writes into go.
    impl->decoder.reset();
    for (auto& [path, clip] : impl->clips) {
        clip->Free();
    }
    if (available && --Mixer::Get().users == 0) {
        Mixer::Get().Close();
    }
}

AudioClipPtr AudioDevice::Load(const std::string& path) {
    if (auto found = impl->clips.find(path); found != impl->clips.end()) {
        return found->second;
    }
    // A look at the file's first bytes tells a sound from anything else; the length comes
    // from its header when first asked for, the samples when it first plays.
    std::string problem;
    const std::optional<ClipHeader::Format> format = ClipHeader::Sniff(path, &problem);
    if (!format) {
        Log::Error("Sound " + path + " cannot be loaded: " + problem);
        return nullptr;
    }
    auto clip = std::make_shared<MixerClip>(path, std::filesystem::path(path).stem().string());
    impl->clips.emplace(path, clip);
    if (impl->decoder && *format == ClipHeader::Format::Ogg) {
        // Heard ones are ready by the time they play: decoded ahead, off the main thread.
        impl->decoder->Queue(path, clip->AheadSlot());
    }
    return clip;
}

int AudioDevice::SoundingCount() const {
    if (!available) {
        return 0;
    }
    return Mix_Playing(-1) + (impl->musicOwner != 0 && Mix_PlayingMusic() ? 1 : 0);
}

void AudioDevice::FinishDecodingAhead() {
    if (impl->decoder) {
        impl->decoder->Finish();
    }
}

int AudioDevice::PlayedFromDecodedAhead() const {
    int count = 0;
    for (const auto& [path, clip] : impl->clips) {
        count += clip->FromDecodedAhead() ? 1 : 0;
    }
    return count;
}

AudioDevice::Voice AudioDevice::Start(const AudioClip& clip, bool loop, float volume) {
    const auto* mixerClip = dynamic_cast<const MixerClip*>(&clip);
    if (!available || mixerClip == nullptr) {
        return {};
    }
    // A long looping clip streams, when nothing else streams now.
    const bool musicFree = impl->musicOwner == 0 || !Mix_PlayingMusic();
    if (loop && musicFree && mixerClip->Length() >= streamSeconds) {
        if (Mix_Music* music = mixerClip->Music()) {
            Mix_VolumeMusic(ToMixVolume(volume));
            if (Mix_PlayMusic(music, -1) == 0) {
                impl->musicOwner = impl->nextSerial++;
                return {musicChannel, impl->musicOwner};
            }
            Log::Error("Sound " + clip.Name() + " cannot stream: " + Mix_GetError());
        }
    }
    if (mixerClip->Chunk() == nullptr) {
        return {};
    }
    auto& owners = impl->owners;
    int channel = 0;
    while (channel < static_cast<int>(owners.size()) && Mix_Playing(channel) != 0) {
        ++channel;
    }
    if (channel == static_cast<int>(owners.size())) {
        if (channel >= maxChannels) {
            if (!impl->channelsExhaustedReported) {
                impl->channelsExhaustedReported = true;
                Log::Error("All " + std::to_string(maxChannels) +
                           " sound channels are busy; new sounds are dropped");
            }
            return {};
        }
        const int grown = Mix_AllocateChannels(std::min(channel * 2, maxChannels));
        owners.resize(static_cast<std::size_t>(grown), 0);
        if (channel >= grown) {
            return {};
        }
    }
    Mix_Volume(channel, ToMixVolume(volume));
    if (Mix_PlayChannel(channel, mixerClip->Chunk(), loop ? -1 : 0) < 0) {
        Log::Error("Sound " + clip.Name() + " cannot play: " + Mix_GetError());
        return {};
    }
    const Voice voice{channel, impl->nextSerial++};
    owners[static_cast<std::size_t>(channel)] = voice.serial;
    return voice;
}

bool AudioDevice::IsSounding(const Voice& voice) const {
    if (voice.channel == musicChannel) {
        return voice.serial == impl->musicOwner && Mix_PlayingMusic() != 0;
    }
    return voice.channel >= 0 && voice.channel < static_cast<int>(impl->owners.size()) &&
           impl->owners[static_cast<std::size_t>(voice.channel)] == voice.serial &&
           Mix_Playing(voice.channel) != 0;
}

void AudioDevice::Halt(const Voice& voice) {
    if (!IsSounding(voice)) {
        return;
    }
    if (voice.channel == musicChannel) {
        Mix_HaltMusic();
        impl->musicOwner = 0;
    } else {
        Mix_HaltChannel(voice.channel);
    }
}

void AudioDevice::SetVolume(const Voice& voice, float volume) {
    if (!IsSounding(voice)) {
        return;
    }
    if (voice.channel == musicChannel) {
        Mix_VolumeMusic(ToMixVolume(volume));
    } else {
        Mix_Volume(voice.channel, ToMixVolume(volume));
    }
}

void AudioDevice::NotifyPlay(const AudioClip& clip, bool oneShot, float volume) const {
    if (playListener) {
        playListener(clip, oneShot, volume);
    }
}
