#pragma once

#include <functional>
#include <string>
#include <vector>

#include "audio/CharacterSounds.h"
#include "audio/Sound.h"
#include "audio/SoundRequest.h"
#include "match/MatchSound.h"
#include "pack/SoundCatalogueFile.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/audio/AudioClip.h"

class AudioSource;

// The one sound player of the game: music, shared effects and the characters' voice lines,
// on two channels (effects and music) created on its own object. Kept across scene loads; the
// live one is the match's sound player.
class AudioManager : public Behaviour, public MatchSound {
public:
    // The live manager.
    static inline Handle<AudioManager> instance;

    // Flat catalogue used only by Play and Stop (controls placed in scenes).
    std::vector<Sound> sounds;
    // Every sound set: one per character plus "general", searched in order.
    std::vector<CharacterSounds> all_characters_sounds;
    // Length of the last character voice line started; the delay of the next turn call.
    float waitTime = 0;
    // Music started once when the manager first starts.
    std::string MainMenuMusic = "BackGround";
    // Match music key (scenes name their own music through SceneMusicStarter).
    std::string GamePlayMusic = "GameMusic";
    // Called for every PlayClip request, before the catalogue is searched.
    std::function<void(const SoundRequest&)> onRequest;

    // Play a sound of a set; isMute false silences voice lines (music ignores it).
    void PlayClip(const std::string& playerName, const std::string& clipName, bool isMute) override;
    // waitTime, for the match.
    float VoiceWait() const override { return waitTime; }
    // Sets waitTime to 0.
    void ClearVoiceWait() override { waitTime = 0; }
    // Sets waitTime (a resumed match).
    void SetVoiceWait(float seconds) override { waitTime = seconds; }
    // Stop the music channel if the set exists.
    void StopClip(const std::string& playerName, const std::string& clipName);
    // Effects channel volume 0..1.
    void ChangeVolume(float v);
    // Music channel volume 0..1.
    void ChangeMusic(float v);
    // Start the source of the first flat entry named n.
    void Play(const std::string& n);
    // Same, after setting the entry's source to loop or not.
    void Play(const std::string& n, bool loop);
    // Stop the source of the first flat entry named n.
    void Stop(const std::string& n);

    // Fill all_characters_sounds from a catalogue file's data, loading each recording.
    void FillFromCatalogue(const SoundCatalogueData& data);
    // The effects channel (nullptr before Awake).
    AudioSource* EffectsSource() const { return effectsSource; }
    // The music channel (nullptr before Awake).
    AudioSource* MusicSource() const { return musicSource; }
    // The clip most recently started on the effects channel.
    const AudioClipPtr& CurrentClip() const { return currentClip; }

    // Claims the single instance, registers as the match's sound player, makes the two
    // channels and stays across scene loads.
    void Awake() override;
    // Starts the menu music once.
    void Start() override;
    // Gives up the instance.
    void OnDestroy() override;
    // Once sounds that were still streaming in have arrived: loads them and starts the music
    // that was asked for meanwhile.
    void Update() override;

private:
    // The catalogue filled from, kept while part of the pack is still on its way.
    SoundCatalogueData catalogue;
    bool refillWhenPackIn = false;
    // The music last asked for (empty once stopped).
    std::string wantedMusic;
    // A uniform pick among all recordings of a sound.
    const AudioClipPtr& PickClip(const Sound& sound);
    Sound* FindFlat(const std::string& n);

    AudioSource* effectsSource = nullptr;
    AudioSource* musicSource = nullptr;
    AudioClipPtr currentClip;
};
