#include "platform/engine/audio/AudioDevice.h"

#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/engine/MediaBackend.h"
#include "platform/engine/audio/ClipHeader.h"
#include "platform/engine/audio/HeaderClip.h"
#include "platform/engine/audio/SoundOutput.h"

AudioDevice::AudioDevice(bool headless, int rate, int channels) {
    // A run without sound opens no mixer (nor loads one): clip lengths come from the files'
    // headers.
    if (headless) {
        return;
    }
    std::string error;
    if (MediaBackend* media = MediaBackend::Get()) {
        output = media->OpenSound(rate, channels, &error);
    } else {
        error = "no sound back end";
    }
    available = output != nullptr;
    if (!available) {
        Log::Error("No audio device (" + error + "); sounds are silent");
    }
}

AudioDevice::~AudioDevice() {
    *token = false;
    // The output silences its clips as it closes; clips still held elsewhere stay silent.
    output.reset();
}

AudioClipPtr AudioDevice::Load(const std::string& path) {
    if (auto found = clips.find(path); found != clips.end()) {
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
    AudioClipPtr clip =
        output ? output->MakeClip(path, *format == ClipHeader::Format::Ogg)
               : std::make_shared<HeaderClip>(path, std::filesystem::path(path).stem().string());
    clips.emplace(path, clip);
    return clip;
}

int AudioDevice::SoundingCount() const {
    return output ? output->SoundingCount() : 0;
}

void AudioDevice::FinishDecodingAhead() {
    if (output) {
        output->FinishDecodingAhead();
    }
}

int AudioDevice::PlayedFromDecodedAhead() const {
    return output ? output->PlayedFromDecodedAhead() : 0;
}

AudioDevice::Voice AudioDevice::Start(const AudioClip& clip, bool loop, float volume) {
    return output ? output->Start(clip, loop, volume) : Voice{};
}

bool AudioDevice::IsSounding(const Voice& voice) const {
    return output && output->IsSounding(voice);
}

void AudioDevice::Halt(const Voice& voice) {
    if (output) {
        output->Halt(voice);
    }
}

void AudioDevice::SetVolume(const Voice& voice, float volume) {
    if (output) {
        output->SetVolume(voice, volume);
    }
}

void AudioDevice::NotifyPlay(const AudioClip& clip, bool oneShot, float volume) const {
    if (playListener) {
        playListener(clip, oneShot, volume);
    }
}
