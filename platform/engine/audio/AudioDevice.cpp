#include "platform/engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/audio/ClipHeader.h"

namespace {

constexpr int initialChannels = 16;
// Far beyond normal play (a few voice lines, effects and music); keeps a runaway caller from
// growing the mixer without bound.
constexpr int maxChannels = 256;

int ToMixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}

// The process's one SDL_mixer output, open while an engine with a window plays sound.
struct Mixer {
    bool open = false;
    int users = 0;
    int frequency = 0;
    int outputChannels = 0;
    Uint16 format = 0;

    bool Open(std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            *error = SDL_GetError();
            return false;
        }
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            *error = Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_QuerySpec(&frequency, &format, &outputChannels);
        open = true;
        return true;
    }

    void Close() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open = false;
    }
};

Mixer mixer;

// A clip whose length comes from its file's header, read when it is first asked for (a
// scene names hundreds of recordings and plays a few); its samples are decoded, in the
// mixer's output format, only when it first plays (never in a run without sound).
class MixerClip : public AudioClip {
public:
    MixerClip(std::string path, std::string name) : path(std::move(path)), name(std::move(name)) {}
    ~MixerClip() override { Free(); }

    const std::string& Name() const override { return name; }
    float Length() const override {
        if (!headerRead) {
            ReadHeader();
        }
        if (!lengthKnown) {
            // Only decoding tells the length of a format whose header has no total.
            Decode();
        }
        return length;
    }
    // The samples, or nullptr when there is no mixer or the file cannot be decoded.
    Mix_Chunk* Chunk() const {
        Decode();
        return chunk;
    }
    // Release the samples before the mixer closes; a clip never decoded stays silent.
    void Free() {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
            chunk = nullptr;
        }
        decoded = true;
    }

private:
    void ReadHeader() const;
    void Decode() const;

    std::string path;
    std::string name;
    mutable bool headerRead = false;
    mutable float length = 0;
    mutable bool lengthKnown = false;
    mutable bool decoded = false;
    mutable Mix_Chunk* chunk = nullptr;
};

void MixerClip::ReadHeader() const {
    headerRead = true;
    std::string problem;
    if (const std::optional<ClipHeader> header = ClipHeader::ReadKept(path, &problem)) {
        length = header->Seconds();
        lengthKnown = header->frames.has_value();
    } else {
        Log::Error("Sound " + path + " has no readable header (" + problem + ")");
    }
}

void MixerClip::Decode() const {
    if (decoded) {
        return;
    }
    decoded = true;
    if (!mixer.open) {
        if (!lengthKnown) {
            lengthKnown = true;
            Log::Error("Sound " + path + " has no length in its header and nothing decodes it");
        }
        return;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        Log::Error("Sound " + path + " cannot be opened: " + SDL_GetError());
        return;
    }
    chunk = Mix_LoadWAV_RW(file, 1);
    if (chunk == nullptr) {
        Log::Error("Sound " + path + " cannot be loaded: " + Mix_GetError());
        return;
    }
    const int bytesPerFrame = SDL_AUDIO_BITSIZE(mixer.format) / 8 * mixer.outputChannels;
    if (!lengthKnown && bytesPerFrame > 0 && mixer.frequency > 0) {
        length =
            static_cast<float>(static_cast<double>(chunk->alen) / bytesPerFrame / mixer.frequency);
    }
    lengthKnown = true;
}

}  // namespace

struct AudioDevice::Impl {
    // The serial of the voice each channel last started.
    std::vector<std::uint64_t> owners;
    std::uint64_t nextSerial = 1;
    bool channelsExhaustedReported = false;
    std::map<std::string, std::shared_ptr<MixerClip>> clips;
};

AudioDevice::AudioDevice(bool headless) : impl(std::make_unique<Impl>()) {
    // A run without sound opens no mixer: clip lengths come from the files' headers.
    if (headless) {
        return;
    }
    std::string error;
    if (mixer.open) {
        error = "the mixer is held by another engine";
    } else {
        available = mixer.Open(&error);
    }
    if (!available) {
        Log::Error("No audio device (" + error + "); sounds are silent");
        return;
    }
    ++mixer.users;
    impl->owners.assign(static_cast<std::size_t>(Mix_AllocateChannels(initialChannels)), 0);
}

AudioDevice::~AudioDevice() {
    *token = false;
    if (available) {
        Mix_HaltChannel(-1);
    }
    for (auto& [path, clip] : impl->clips) {
        clip->Free();
    }
    if (available && --mixer.users == 0) {
        mixer.Close();
    }
}

AudioClipPtr AudioDevice::Load(const std::string& path) {
    if (auto found = impl->clips.find(path); found != impl->clips.end()) {
        return found->second;
    }
    // A look at the file's first bytes tells a sound from anything else; the length comes
    // from its header when first asked for, the samples when it first plays.
    std::string problem;
    if (!ClipHeader::Sniff(path, &problem)) {
        Log::Error("Sound " + path + " cannot be loaded: " + problem);
        return nullptr;
    }
    auto clip = std::make_shared<MixerClip>(path, std::filesystem::path(path).stem().string());
    impl->clips.emplace(path, clip);
    return clip;
}

int AudioDevice::SoundingCount() const {
    return available ? Mix_Playing(-1) : 0;
}

AudioDevice::Voice AudioDevice::Start(const AudioClip& clip, bool loop, float volume) {
    const auto* mixerClip = dynamic_cast<const MixerClip*>(&clip);
    if (!available || mixerClip == nullptr || mixerClip->Chunk() == nullptr) {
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
    return voice.channel >= 0 && voice.channel < static_cast<int>(impl->owners.size()) &&
           impl->owners[static_cast<std::size_t>(voice.channel)] == voice.serial &&
           Mix_Playing(voice.channel) != 0;
}

void AudioDevice::Halt(const Voice& voice) {
    if (IsSounding(voice)) {
        Mix_HaltChannel(voice.channel);
    }
}

void AudioDevice::SetVolume(const Voice& voice, float volume) {
    if (IsSounding(voice)) {
        Mix_Volume(voice.channel, ToMixVolume(volume));
    }
}

void AudioDevice::NotifyPlay(const AudioClip& clip, bool oneShot, float volume) const {
    if (playListener) {
        playListener(clip, oneShot, volume);
    }
}
