#include "menus/SoundSliders.h"

#include "audio/AudioManager.h"
#include "match/GameManger.h"
#include "platform/engine/ui/SliderWidget.h"

void SoundSliders::InitialVandM(const GameManger& manager, SliderWidget* volume,
                                SliderWidget* music) {
    if (volume) {
        volume->SetValueWithoutNotify(manager.volume);
    }
    if (music) {
        music->SetValueWithoutNotify(manager.music);
    }
}

void SoundSliders::SetVolumeAndMusic(GameManger& manager, const SliderWidget* volume,
                                     const SliderWidget* music) {
    if (volume) {
        manager.volume = volume->Value();
    }
    if (music) {
        manager.music = music->Value();
    }
}

void SoundSliders::ChangeVolume(float v) {
    if (AudioManager* audio = AudioManager::instance.Get()) {
        audio->ChangeVolume(v);
    }
}

void SoundSliders::CHangeMusic(float v) {
    if (AudioManager* audio = AudioManager::instance.Get()) {
        audio->ChangeMusic(v);
    }
}
