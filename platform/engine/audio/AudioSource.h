#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioDevice.h"

// An emitter on an object: plays its clip (looping or not), or one-shots that overlap.
class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    // The clip Play starts.
    AudioClipPtr clip;
    // Loop the clip started by Play.
    bool loop = false;
    // Start the clip when the behaviour starts.
    bool playOnAwake = false;

    // Volume 0..1; applies to the playing clip and one-shots at once.
    float Volume() const { return volume; }
    void SetVolume(float v);
    // Start `clip` from the beginning (replacing what Play started before).
    void Play();
    // Stop what Play started.
    void Stop();
    // Play a clip once on top of whatever plays.
    void PlayOneShot(const AudioClipPtr& oneShot);
    // Stop every clip that PlayOneShot started and that still sounds.
    void StopOneShots();
    // Whether the clip started by Play is still sounding.
    bool IsPlaying() const;

    void Start() override;
    void OnDestroy() override;

private:
    AudioDevice* Device();
    void StopAll();

    float volume = 1;
    Handle<AudioDevice> device;
    AudioDevice::Voice voice;
    std::vector<AudioDevice::Voice> oneShots;
    // Without mixer channels, what Play started and when (unscaled game seconds).
    AudioClipPtr silentClip;
    bool silentLoop = false;
    double silentStart = 0;
};
