/*
 * Copies sound levels between two sliders and the match manager, and passes live levels on to the
 * audio manager. The two paths are separate: storing values sends nothing to the audio manager,
 * and a live change stores nothing. A missing manager or slider is skipped.
 */
#include "menus/SoundSliders.h"

#include "audio/AudioManager.h"
#include "match/GameManger.h"
#include "platform/engine/ui/SliderWidget.h"

namespace SoundSliders {

void InitialVandM(const GameManger* manager, SliderWidget* volume, SliderWidget* music) {
    if (!manager) {
        return;
    }
    if (volume) {
        volume->SetValueWithoutNotify(manager->volume);
    }
    if (music) {
        music->SetValueWithoutNotify(manager->music);
    }
}

void SetVolumeAndMusic(GameManger* manager, const SliderWidget* volume, const SliderWidget* music) {
    if (!manager) {
        return;
    }
    if (music) {
        manager->music = music->Value();
    }
    if (volume) {
        manager->volume = volume->Value();
    }
}

void ChangeVolume(float v) {
    if (AudioManager* audio = AudioManager::instance.Get()) {
        audio->ChangeVolume(v);
    }
}

void CHangeMusic(float v) {
    if (AudioManager* audio = AudioManager::instance.Get()) {
        audio->ChangeMusic(v);
    }
}

}  // namespace SoundSliders
