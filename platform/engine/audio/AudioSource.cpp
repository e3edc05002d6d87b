/*
 * Plays one main clip and overlapping one-shots through the audio device, holding only the voices
 * it gets back. Play and PlayOneShot fetch the device from the current engine when the handle is
 * empty; the other methods use the handle as it stands, so they do nothing to a device that is
 * gone. Play also notes the clip and its start time, from which IsPlaying answers when the voice
 * has no channel.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>

#include "platform/engine/Engine.h"

AudioSource::~AudioSource() {
    StopAll();
}

AudioDevice* AudioSource::Device() {
    if (!device && Engine::HasCurrent()) {
        device = Engine::Current().Audio().GetHandle();
    }
    return device.Get();
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.f, 1.f);
    if (AudioDevice* d = device.Get()) {
        d->SetVolume(voice, volume);
        for (const auto& shot : oneShots) {
            d->SetVolume(shot, volume);
        }
    }
}

void AudioSource::Play() {
    AudioDevice* d = Device();
    if (d == nullptr || !clip) {
        return;
    }
    // Halted before the voice is overwritten, or the old sound would run on with nothing left to
    // stop it.
    d->Halt(voice);
    d->NotifyPlay(*clip, false, volume);
    voice = d->Start(*clip, loop, volume);
    silentClip = clip;
    silentLoop = loop;
    silentStart = GetEngine().GetTime().unscaledTime;
}

void AudioSource::Stop() {
    if (AudioDevice* d = device.Get()) {
        d->Halt(voice);
    }
    voice = {};
    silentClip.reset();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot) {
    AudioDevice* d = Device();
    if (d == nullptr || !oneShot) {
        return;
    }
    d->NotifyPlay(*oneShot, true, volume);
    // Ended one-shots are dropped at each new one, so the list does not grow with every shot.
    std::erase_if(oneShots, [d](const AudioDevice::Voice& v) { return !d->IsSounding(v); });
    if (const auto started = d->Start(*oneShot, false, volume); started.channel >= 0) {
        oneShots.push_back(started);
    }
}

bool AudioSource::IsPlaying() const {
    const AudioDevice* d = device.Get();
    if (d == nullptr) {
        return false;
    }
    if (voice.channel >= 0) {
        return d->IsSounding(voice);
    }
    // Without a channel a clip counts as playing for its length of real (unscaled) time.
    if (!silentClip) {
        return false;
    }
    // A 2 s clip begun at 10 still plays at 11.9 and has ended at 12.
    return silentLoop || GetEngine().GetTime().unscaledTime - silentStart < silentClip->Length();
}

void AudioSource::Start() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDestroy() {
    StopAll();
}

void AudioSource::StopOneShots() {
    if (AudioDevice* d = device.Get()) {
        for (const auto& shot : oneShots) {
            d->Halt(shot);
        }
    }
    oneShots.clear();
}

void AudioSource::StopAll() {
    if (AudioDevice* d = device.Get()) {
        d->Halt(voice);
        for (const auto& shot : oneShots) {
            d->Halt(shot);
        }
    }
    voice = {};
    oneShots.clear();
    silentClip.reset();
}
