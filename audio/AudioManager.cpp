/*
 * Turns requests by set and sound name into playback on a music channel and an effects channel.
 * FillFromCatalogue builds the sets that PlayClip searches, so a name asked for before the first
 * fill is not found and nothing plays. While the pack is still arriving, the catalogue and the
 * wanted music are remembered, and Update fills again and starts that music once the pack is in.
 * Play and Stop work apart from this, on the flat list and its own sources.
 */
#include "audio/AudioManager.h"

#include "pack/SoundCatalogueFile.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/PackArrival.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/audio/AudioSource.h"

// A manager that cannot claim the instance leaves here with both channels null and the match's
// sink untouched; the null checks in the other methods cover that case.
void AudioManager::Awake() {
    if (!SingleInstance<AudioManager>::Claim(this, instance)) {
        return;
    }
    MatchSound::sink = HandleAs<AudioManager>().As<MatchSound>();
    effectsSource = Owner()->AddComponent<AudioSource>();
    effectsSource->playOnAwake = false;
    musicSource = Owner()->AddComponent<AudioSource>();
    musicSource->loop = true;
    GetEngine().KeepAcrossLoads(Owner());
}

void AudioManager::Start() {
    PlayClip(SharedSoundSet, MainMenuMusic, true);
}

// Each handle is cleared only if it points here, so destroying a second manager does not
// disconnect the live one.
void AudioManager::OnDestroy() {
    if (instance.Is(this)) {
        instance = {};
    }
    if (MatchSound::sink.Is(this)) {
        MatchSound::sink = {};
    }
}

void AudioManager::Update() {
    if (!refillWhenPackIn || PackArrival::Pending()) {
        return;
    }
    // The pack is in by now, so this call also lowers refillWhenPackIn and the refill happens
    // once. The catalogue is passed by reference and may be emptied only afterwards.
    FillFromCatalogue(catalogue);
    catalogue = {};
    if (!wantedMusic.empty() && musicSource && !musicSource->clip) {
        PlayClip(SharedSoundSet, wantedMusic, true);
    }
}

void AudioManager::FillFromCatalogue(const SoundCatalogueData& data) {
    refillWhenPackIn = PackArrival::Pending();
    if (refillWhenPackIn) {
        catalogue = data;
    }
    Assets& assets = GetEngine().GetAssets();
    all_characters_sounds.clear();
    for (const SoundSetData& set : data.sets) {
        CharacterSounds filled;
        filled.charcater_name = set.key;
        for (const SoundEntryData& entry : set.sounds) {
            Sound sound;
            sound.sound_name = entry.key;
            sound.isLoop = entry.loop;
            for (const std::string& path : entry.recordings) {
                if (AudioClipPtr clip = assets.LoadClip(path)) {
                    sound.clip.push_back(std::move(clip));
                }
            }
            // Kept even when no recording loaded, so that PlayClip can still find the name and
            // remember it as wanted music.
            filled.all_sounds.push_back(std::move(sound));
        }
        all_characters_sounds.push_back(std::move(filled));
    }
}

// The sound must have at least one clip; PlayClip checks this first. The result refers into the
// sound's own list, so callers copy it before a refill can replace the sets.
const AudioClipPtr& AudioManager::PickClip(const Sound& sound) {
    int count = static_cast<int>(sound.clip.size());
    return sound.clip[static_cast<std::size_t>(GetEngine().GetRandom().Range(0, count))];
}

// isMute works opposite to its name: true lets the sound play, false drops everything except
// looping sounds of the shared set.
void AudioManager::PlayClip(const std::string& playerName, const std::string& clipName,
                            bool isMute) {
    if (onRequest) {
        onRequest(SoundRequest{playerName, clipName, isMute});
    }
    CharacterSounds* set = nullptr;
    for (CharacterSounds& s : all_characters_sounds) {
        if (s.charcater_name == playerName) {
            set = &s;
            break;
        }
    }
    if (!set) {
        return;
    }
    Sound* sound = nullptr;
    for (Sound& s : set->all_sounds) {
        if (s.sound_name == clipName) {
            sound = &s;
            break;
        }
    }
    // Noted before the check for clips: music whose recordings are still arriving returns just
    // below, and Update starts it later from this name.
    if (sound && playerName == SharedSoundSet && sound->isLoop) {
        wantedMusic = clipName;
    }
    if (!sound || sound->clip.empty()) {
        return;
    }
    if (playerName == SharedSoundSet && sound->isLoop) {
        if (musicSource) {
            musicSource->clip = PickClip(*sound);
            musicSource->loop = true;
            musicSource->Play();
        }
        return;
    }
    if (!isMute) {
        return;
    }
    currentClip = PickClip(*sound);
    if (effectsSource) {
        effectsSource->PlayOneShot(currentClip);
    }
    // Shared effects leave the wait alone: after a 1.5 second voice line, a shared effect still
    // leaves waitTime at 1.5.
    if (playerName != SharedSoundSet) {
        waitTime = currentClip->Length();
    }
}

// The clip name is ignored, and one-shots on the effects channel play on. Clearing wantedMusic
// keeps Update from starting music that was stopped while the pack was arriving.
void AudioManager::StopClip(const std::string& playerName, const std::string& /*clipName*/) {
    if (playerName == SharedSoundSet) {
        wantedMusic.clear();
    }
    for (const CharacterSounds& s : all_characters_sounds) {
        if (s.charcater_name == playerName) {
            if (musicSource) {
                musicSource->Stop();
            }
            return;
        }
    }
}

void AudioManager::ChangeVolume(float v) {
    if (effectsSource) {
        effectsSource->SetVolume(v);
    }
}

void AudioManager::ChangeMusic(float v) {
    if (musicSource) {
        musicSource->SetVolume(v);
    }
}

// The pointer is into the sounds vector, so it holds only until that vector changes.
Sound* AudioManager::FindFlat(const std::string& n) {
    for (Sound& s : sounds) {
        if (s.sound_name == n) {
            return &s;
        }
    }
    return nullptr;
}

void AudioManager::Play(const std::string& n) {
    if (Sound* s = FindFlat(n); s && s->source) {
        s->source->Play();
    }
}

// The loop setting stays on the source, so a later Play without the flag uses it again.
void AudioManager::Play(const std::string& n, bool loop) {
    if (Sound* s = FindFlat(n); s && s->source) {
        s->source->loop = loop;
        s->source->Play();
    }
}

void AudioManager::Stop(const std::string& n) {
    if (Sound* s = FindFlat(n); s && s->source) {
        s->source->Stop();
    }
}
