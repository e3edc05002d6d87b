#include "platform/engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"

namespace {

constexpr int initialChannels = 16;
// Far beyond normal play (a few voice lines, effects and music); keeps a runaway caller from
// growing the mixer without bound.
constexpr int maxChannels = 256;

// A clip in the mixer's output format, decoded when it is first played or measured: a scene
// names hundreds of recordings, and only the ones heard should cost their decoding.
class MixerClip : public AudioClip {
public:
    MixerClip(std::string path, std::string name) : path(std::move(path)), name(std::move(name)) {}
    ~MixerClip() override { Free(); }

    const std::string& Name() const override { return name; }
    float Length() const override {
        Decode();
        return length;
    }
    // The samples, or nullptr when the file cannot be decoded.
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
    void Decode() const;

    std::string path;
    std::string name;
    mutable bool decoded = false;
    mutable float length = 0;
    mutable Mix_Chunk* chunk = nullptr;
};

// Whether a file starts as an OGG, WAV, FLAC or MP3 file does; the reason when it does not.
bool LooksLikeSound(const std::string& path, std::string* problem) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *problem = "no such file";
        return false;
    }
    char head[12] = {};
    file.read(head, sizeof head);
    const std::string_view start(head, static_cast<std::size_t>(file.gcount()));
    const bool known =
        start.starts_with("OggS") || start.starts_with("fLaC") || start.starts_with("ID3") ||
        (start.size() == 12 && start.starts_with("RIFF") && start.substr(8) == "WAVE") ||
        (start.size() >= 2 && static_cast<unsigned char>(start[0]) == 0xFF &&
         (static_cast<unsigned char>(start[1]) & 0xE0) == 0xE0);
    if (!known) {
        *problem = "not an OGG, WAV, FLAC or MP3 file";
    }
    return known;
}

int ToMixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}

// The process's one SDL_mixer output. A decode-only mixer (dummy driver) stays open once made:
// closing it waits for the driver's thread, which would cost every headless engine ~50 ms.
struct Mixer {
    enum class Mode { Closed, Decoding, Playing };
    Mode mode = Mode::Closed;
    int users = 0;
    int frequency = 0;
    int outputChannels = 0;
    Uint16 format = 0;

    // Open SDL audio and the mixer on the named driver (nullptr: SDL's choice).
    bool Open(const char* driver, Mode as, std::string* error) {
        if (driver != nullptr) {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        }
        const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (driver != nullptr) {
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        }
        if (!initialised) {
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
        mode = as;
        return true;
    }

    void Close() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mode = Mode::Closed;
    }
};

Mixer mixer;

void MixerClip::Decode() const {
    if (decoded) {
        return;
    }
    decoded = true;
    if (mixer.mode == Mixer::Mode::Closed) {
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
    if (bytesPerFrame > 0 && mixer.frequency > 0) {
        length =
            static_cast<float>(static_cast<double>(chunk->alen) / bytesPerFrame / mixer.frequency);
    }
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
    ++mixer.users;
    std::string error;
    if (!headless && mixer.mode == Mixer::Mode::Decoding && mixer.users == 1) {
        mixer.Close();
    }
    if (!headless && mixer.mode == Mixer::Mode::Closed) {
        available = mixer.Open(nullptr, Mixer::Mode::Playing, &error);
    } else if (!headless) {
        error = "the mixer is held by another engine";
    }
    if (available) {
        impl->owners.assign(static_cast<std::size_t>(Mix_AllocateChannels(initialChannels)), 0);
        return;
    }
    // Without an output the dummy driver still lets the mixer decode clips.
    std::string decodeError;
    const bool decoding = mixer.mode != Mixer::Mode::Closed ||
                          mixer.Open("dummy", Mixer::Mode::Decoding, &decodeError);
    if (!headless && !decoding) {
        Log::Error("No audio device (" + error + "); sounds are silent and their lengths unknown");
    } else if (!headless) {
        Log::Error("No audio device (" + error + "); sounds are silent");
    } else if (!decoding) {
        Log::Error("Sounds cannot be decoded (" + decodeError + "); their lengths are unknown");
    }
}

AudioDevice::~AudioDevice() {
    *token = false;
    if (available) {
        Mix_HaltChannel(-1);
    }
    for (auto& [path, clip] : impl->clips) {
        clip->Free();
    }
    if (--mixer.users == 0 && mixer.mode == Mixer::Mode::Playing) {
        mixer.Close();
    }
}

AudioClipPtr AudioDevice::Load(const std::string& path) {
    if (auto found = impl->clips.find(path); found != impl->clips.end()) {
        return found->second;
    }
    if (mixer.mode == Mixer::Mode::Closed) {
        Log::Error("Sound " + path + " cannot be decoded: no mixer");
        return nullptr;
    }
    // A look at the file's first bytes tells a sound from anything else; the samples, and
    // with them the exact length, come when it first plays or is measured.
    std::string problem;
    if (!LooksLikeSound(path, &problem)) {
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
