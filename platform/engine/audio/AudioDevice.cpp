#include "platform/engine/audio/AudioDevice.h"

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/audio/ClipLength.h"
#include "platform/engine/audio/MixerOutput.h"
#include "platform/engine/audio/SoundOutput.h"
#include "platform/engine/audio/TimedClip.h"

namespace {

// The voice number of a sound asked for before the output opened, past every channel of one.
constexpr int earlyChannel = 1 << 20;

}  // namespace

AudioDevice::AudioDevice(bool headless, int rate, int channels, bool openLater)
    : rate(rate), channels(channels) {
    // A run without sound opens no mixer: clips are known by their lengths alone.
    if (headless) {
        return;
    }
    if (openLater) {
        opening = true;
        return;
    }
    std::string error;
    output = MixerOutput::Open(rate, channels, &error);
    available = output != nullptr;
    if (!available) {
        Log::Error("No audio device (" + error + "); sounds are silent");
    }
}

AudioDevice::~AudioDevice() {
    *token = false;
    if (opener.joinable()) {
        opener.join();
    }
    opened.reset();
    madeLater.clear();
    // The output silences its clips as it closes; clips still held elsewhere stay silent.
    output.reset();
}

void AudioDevice::OpenInBackground(std::function<void()> whenOpen) {
    if (!opening || opener.joinable()) {
        return;
    }
    opener = std::thread([this, whenOpen = std::move(whenOpen)] {
        opened = MixerOutput::Open(rate, channels, &openError);
        // What SDL kept for this thread goes with it.
        SDL_TLSCleanup();
        if (whenOpen) {
            whenOpen();
        }
    });
}

bool AudioDevice::TakeOverOpening() {
    if (!opener.joinable()) {
        return false;
    }
    opener.join();
    opening = false;
    output = std::move(opened);
    available = output != nullptr;
    if (!available) {
        Log::Error("No audio device (" + openError + "); sounds are silent");
        return true;
    }
    // The clips loaded meanwhile get the output's own, decoded ahead as they would have been.
    for (const auto& [path, clip] : clips) {
        madeLater[clip.get()] = output->MakeClip(path, clip->Length(), DecodesAhead(path));
    }
    return true;
}

void AudioDevice::FinishOpening() {
    if (!TakeOverOpening() || !available) {
        // Without a device, what was asked for stays, timed as silent sound.
        return;
    }
    StartEarly();
}

void AudioDevice::HoldOutput(std::function<double()> seconds) {
    if (!output || opening) {
        return;
    }
    held = true;
    early.SetClock(std::move(seconds));
}

void AudioDevice::ReleaseOutput() {
    if (!held) {
        return;
    }
    held = false;
    StartEarly();
    early.SetClock({});
}

void AudioDevice::StartEarly() {
    for (const SoundsBeforeOpen::Request& request : early.TakeAll()) {
        const double late = early.Late(request);
        if (!request.loop && late >= request.clip->Length()) {
            continue;  // over before it could be heard
        }
        const Voice voice =
            output->Start(OutputClip(*request.clip), request.loop, request.volume, late);
        if (voice.channel >= 0) {
            begun[request.serial] = voice;
        }
    }
}

const AudioClip& AudioDevice::OutputClip(const AudioClip& clip) const {
    const auto found = madeLater.find(&clip);
    return found == madeLater.end() ? clip : *found->second;
}

bool AudioDevice::DecodesAhead(const std::string& path) {
    return std::filesystem::path(path).extension() == ".ogg";
}

AudioClipPtr AudioDevice::Load(const std::string& path, std::optional<float> length) {
    if (auto found = clips.find(path); found != clips.end()) {
        return found->second;
    }
    // A clip nothing timed is measured now; its samples are decoded when it first plays.
    std::string problem;
    if (!length && !(length = ClipLength::Measure(path, &problem))) {
        Log::Error("Sound " + path + " cannot be loaded: " + problem);
        return nullptr;
    }
    // Before the output opens, a clip is known by its length; the output's own comes later.
    AudioClipPtr clip =
        output ? output->MakeClip(path, *length, DecodesAhead(path))
               : std::make_shared<TimedClip>(std::filesystem::path(path).stem().string(), *length);
    clips.emplace(path, clip);
    return clip;
}

int AudioDevice::SoundingCount() const {
    return early.SoundingCount() + (output ? output->SoundingCount() : 0);
}

void AudioDevice::FinishDecodingAhead() {
    if (output) {
        output->FinishDecodingAhead();
    }
}

int AudioDevice::PlayedFromDecodedAhead() const {
    return output ? output->PlayedFromDecodedAhead() : 0;
}

double AudioDevice::MusicPosition() const {
    return output ? output->MusicPosition() : -1;
}

AudioDevice::Voice AudioDevice::Start(const AudioClip& clip, bool loop, float volume) {
    if (opening || held) {
        const std::uint64_t serial = nextEarly++;
        early.Add(serial, clip, loop, volume);
        return {earlyChannel, serial};
    }
    return output ? output->Start(OutputClip(clip), loop, volume, 0) : Voice{};
}

bool AudioDevice::IsSounding(const Voice& voice) const {
    if (voice.channel == earlyChannel) {
        if (const SoundsBeforeOpen::Request* request = early.Find(voice.serial)) {
            return early.Sounding(*request);
        }
        const auto started = begun.find(voice.serial);
        return started != begun.end() && IsSounding(started->second);
    }
    return output && output->IsSounding(voice);
}

void AudioDevice::Halt(const Voice& voice) {
    if (voice.channel == earlyChannel) {
        early.Remove(voice.serial);
        if (const auto started = begun.find(voice.serial); started != begun.end()) {
            Halt(started->second);
        }
    } else if (output) {
        output->Halt(voice);
    }
}

void AudioDevice::SetVolume(const Voice& voice, float volume) {
    if (voice.channel == earlyChannel) {
        if (SoundsBeforeOpen::Request* request = early.Find(voice.serial)) {
            request->volume = volume;
        } else if (const auto started = begun.find(voice.serial); started != begun.end()) {
            SetVolume(started->second, volume);
        }
    } else if (output) {
        output->SetVolume(voice, volume);
    }
}

void AudioDevice::NotifyPlay(const AudioClip& clip, bool oneShot, float volume) const {
    if (playListener) {
        playListener(clip, oneShot, volume);
    }
}
