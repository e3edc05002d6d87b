/*
 * Swaps the music through the live AudioManager, stopping before starting; without a manager
 * nothing happens.
 */
#include "audio/SceneMusicStarter.h"

#include "audio/AudioManager.h"
#include "pack/SoundCatalogueFile.h"

void SceneMusicStarter::Start() {
    AudioManager* audio = AudioManager::instance.Get();
    if (!audio) {
        return;
    }
    audio->StopClip(SharedSoundSet, StopMusic);
    audio->PlayClip(SharedSoundSet, StartMusic, true);
}
