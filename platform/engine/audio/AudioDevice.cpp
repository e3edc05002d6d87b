#include "platform/engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/audio/ClipDecoder.h"
#include "platform/engine/audio/ClipHeader.h"
#include "platform/engine/audio/LateChunk.h"
#include "platform/engine/audio/Mixer.h"
#include "platform/engine/audio/MixerClip.h"
#include "platform/engine/audio/SoundsBeforeOpen.h"

namespace {

constexpr int initialChannels = 16;
// Far beyond normal play (a few voice lines, effects and music); keeps a runaway caller from
// growing the mixer without bound.
constexpr int maxChannels = 256;
// The voice number of what streams as music, past every mixer channel.
constexpr int musicChannel = maxChannels;
// The voice number of a sound asked for before the output opened.
constexpr int earlyChannel = maxChannels + 1;
// A looping clip at least this long (a scene's music) streams rather than being decoded
// whole; shorter ones (voice lines, effects) are decoded ahead.
constexpr float streamSeconds = 15;

int ToMixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

struct AudioDevice::Impl {
    int rate = 0;
    int channels = 0;
    // The serial of the voice each channel last started.
    std::vector<std::uint64_t> owners;
    // The serial of the voice streaming as music; 0 for none.
    std::uint64_t musicOwner = 0;
    std::uint64_t nextSerial = 1;
    bool channelsExhaustedReported = false;
    std::map<std::string, std::shared_ptr<MixerClip>> clips;
    std::unique_ptr<ClipDecoder> decoder;
    // OGG clips loaded before there was a decoder, in the order loaded.
    std::vector<std::shared_ptr<MixerClip>> toDecode;

    // The background opening: its thread and what it got.
    std::thread opener;
    bool openedOk = false;
    std::string openError;
    Mixer::Spec spec;
    // Sounds asked for before the output opened, and the channel each began on after.
    SoundsBeforeOpen early;
    std::map<std::uint64_t, int> begun;
    std::vector<std::unique_ptr<LateChunk>> lateChunks;
};

AudioDevice::AudioDevice(bool headless, int rate, int channels, bool openLater)
    : impl(std::make_unique<Impl>()) {
    // A run without sound opens no mixer: clip lengths come from the files' headers.
    if (headless) {
        return;
    }
    impl->rate = rate;
    impl->channels = channels;
    if (openLater) {
        opening = true;
        return;
    }
    Mixer& mixer = Mixer::Get();
    std::string error;
    const bool held = mixer.open || mixer.opening;
    if (held) {
        error = "the mixer is held by another engine";
    }
    Opened(!held && mixer.Open(rate, channels, &error), error);
}

AudioDevice::~AudioDevice() {
    *token = false;
    TakeOverOpening();
    if (available) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    impl->lateChunks.clear();
    // The decoder stops before the clips it writes into go.
    impl->decoder.reset();
    for (auto& [path, clip] : impl->clips) {
        clip->Free();
    }
    if (available && --Mixer::Get().users == 0) {
        Mixer::Get().Close();
    }
}

void AudioDevice::Opened(bool open, const std::string& error) {
    opening = false;
    available = open;
    if (!available) {
        Log::Error("No audio device (" + error + "); sounds are silent");
        return;
    }
    Mixer& mixer = Mixer::Get();
    ++mixer.users;
    impl->owners.assign(static_cast<std::size_t>(Mix_AllocateChannels(initialChannels)), 0);
    impl->decoder =
        std::make_unique<ClipDecoder>(mixer.format, mixer.channels, mixer.frequency, streamSeconds);
    for (const auto& clip : impl->toDecode) {
        impl->decoder->Queue(clip->Path(), clip->AheadSlot());
    }
    impl->toDecode.clear();
}

void AudioDevice::OpenInBackground(std::function<void()> opened) {
    if (!opening || impl->opener.joinable()) {
        return;
    }
    Mixer& mixer = Mixer::Get();
    if (mixer.open || mixer.opening) {
        Opened(false, "the mixer is held by another engine");
        return;
    }
    mixer.opening = true;
    Impl* state = impl.get();
    impl->opener = std::thread([state, opened = std::move(opened)] {
        state->openedOk =
            Mixer::OpenDevice(state->rate, state->channels, &state->spec, &state->openError);
        // What SDL kept for this thread (its error text) goes with it.
        SDL_TLSCleanup();
        if (opened) {
            opened();
        }
    });
}

bool AudioDevice::TakeOverOpening() {
    if (!impl->opener.joinable()) {
        return false;
    }
    impl->opener.join();
    Mixer& mixer = Mixer::Get();
    mixer.opening = false;
    if (impl->openedOk) {
        mixer.Adopt(impl->spec);
    }
    Opened(impl->openedOk, impl->openError);
    return true;
}

void AudioDevice::FinishOpening() {
    if (TakeOverOpening()) {
        StartEarlySounds();
    }
}

void AudioDevice::SetClock(std::function<double()> seconds) {
    impl->early.SetClock(std::move(seconds));
}

void AudioDevice::StartEarlySounds() {
    if (!available) {
        // They stay, to be timed as silent sounds.
        return;
    }
    for (const SoundsBeforeOpen::Request& request : impl->early.TakeAll()) {
        const double late = impl->early.Late(request);
        if (!request.loop && late >= request.clip->Length()) {
            continue;  // over before it could be heard
        }
        const Voice voice =
            Begin(*request.clip, request.loop, request.volume, late, request.serial);
        if (voice.channel >= 0) {
            impl->begun[request.serial] = voice.channel;
        }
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
    if (*format == ClipHeader::Format::Ogg) {
        // Heard ones are ready by the time they play: decoded ahead, off the main thread.
        if (impl->decoder) {
            impl->decoder->Queue(path, clip->AheadSlot());
        } else if (opening) {
            impl->toDecode.push_back(clip);
        }
    }
    return clip;
}

int AudioDevice::SoundingCount() const {
    const int early = impl->early.SoundingCount();
    if (!available) {
        return early;
    }
    return early + Mix_Playing(-1) + (impl->musicOwner != 0 && Mix_PlayingMusic() ? 1 : 0);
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
    if (mixerClip == nullptr) {
        return {};
    }
    if (opening) {
        const std::uint64_t serial = impl->nextSerial++;
        impl->early.Add(serial, *mixerClip, loop, volume);
        return {earlyChannel, serial};
    }
    if (!available) {
        return {};
    }
    return Begin(*mixerClip, loop, volume, 0, impl->nextSerial++);
}

AudioDevice::Voice AudioDevice::Begin(const MixerClip& clip, bool loop, float volume, double late,
                                      std::uint64_t serial) {
    // A long looping clip streams, when nothing else streams now.
    const bool musicFree = impl->musicOwner == 0 || !Mix_PlayingMusic();
    if (loop && musicFree && clip.Length() >= streamSeconds) {
        if (Mix_Music* music = clip.Music()) {
            Mix_VolumeMusic(ToMixVolume(volume));
            const double at = late > 0 ? std::fmod(late, static_cast<double>(clip.Length())) : 0;
            if ((at > 0 ? Mix_FadeInMusicPos(music, -1, 0, at) : Mix_PlayMusic(music, -1)) == 0) {
                impl->musicOwner = serial;
                return {musicChannel, serial};
            }
            Log::Error("Sound " + clip.Name() + " cannot stream: " + Mix_GetError());
        }
    }
    Mix_Chunk* chunk = clip.Chunk();
    if (chunk == nullptr) {
        return {};
    }
    // Late chunks of voices that are over go before another sound starts.
    std::erase_if(impl->lateChunks, [this](const std::unique_ptr<LateChunk>& c) {
        return !IsSounding({c->channel, c->serial});
    });
    std::unique_ptr<LateChunk> lateChunk;
    if (late > 0) {
        const std::size_t frameBytes = static_cast<std::size_t>(Mixer::Get().BytesPerFrame());
        const std::size_t frames = frameBytes > 0 ? chunk->alen / frameBytes : 0;
        std::size_t from = static_cast<std::size_t>(late * Mixer::Get().frequency);
        if (frames == 0 || (!loop && from >= frames)) {
            return {};
        }
        from %= frames;
        if (from > 0) {
            lateChunk = std::make_unique<LateChunk>(*chunk, from * frameBytes, loop);
            chunk = lateChunk->Chunk();
        }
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
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Error("Sound " + clip.Name() + " cannot play: " + Mix_GetError());
        return {};
    }
    owners[static_cast<std::size_t>(channel)] = serial;
    if (lateChunk) {
        lateChunk->channel = channel;
        lateChunk->serial = serial;
        impl->lateChunks.push_back(std::move(lateChunk));
    }
    return {channel, serial};
}

bool AudioDevice::IsSounding(const Voice& voice) const {
    if (voice.channel == earlyChannel) {
        if (const SoundsBeforeOpen::Request* request = impl->early.Find(voice.serial)) {
            return impl->early.Sounding(*request);
        }
        const auto begun = impl->begun.find(voice.serial);
        return begun != impl->begun.end() && IsSounding({begun->second, voice.serial});
    }
    if (voice.channel == musicChannel) {
        return voice.serial == impl->musicOwner && Mix_PlayingMusic() != 0;
    }
    return voice.channel >= 0 && voice.channel < static_cast<int>(impl->owners.size()) &&
           impl->owners[static_cast<std::size_t>(voice.channel)] == voice.serial &&
           Mix_Playing(voice.channel) != 0;
}

void AudioDevice::Halt(const Voice& voice) {
    if (voice.channel == earlyChannel) {
        impl->early.Remove(voice.serial);
        if (const auto begun = impl->begun.find(voice.serial); begun != impl->begun.end()) {
            Halt({begun->second, voice.serial});
        }
        return;
    }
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
    if (voice.channel == earlyChannel) {
        if (SoundsBeforeOpen::Request* request = impl->early.Find(voice.serial)) {
            request->volume = volume;
        } else if (const auto begun = impl->begun.find(voice.serial); begun != impl->begun.end()) {
            SetVolume({begun->second, voice.serial}, volume);
        }
        return;
    }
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
