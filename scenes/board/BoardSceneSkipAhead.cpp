#include "scenes/board/BoardSceneSkipAhead.h"

#include "audio/AudioManager.h"
#include "match/GameManger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"

namespace BoardSceneSkipAhead {

bool PlayToTheEnd(Engine& engine) {
    const GameManger* manager = GameManger::instance.Get();
    if (!manager || manager->gameOver) {
        return false;
    }
    // The sounds are still asked for (a recording is picked as it would be), only unheard;
    // whatever started in the jump stops at its end.
    AudioSource* effects =
        AudioManager::instance ? AudioManager::instance->EffectsSource() : nullptr;
    Handle<AudioSource> kept = effects ? effects->HandleAs<AudioSource>() : Handle<AudioSource>{};
    const float volume = effects ? effects->Volume() : 1;
    if (effects) {
        effects->SetVolume(0);
    }
    engine.StepAhead(
        [] {
            const GameManger* live = GameManger::instance.Get();
            return live && !live->gameOver;
        },
        stepLimit,
        [kept, volume] {
            if (AudioSource* source = kept.Get()) {
                source->StopOneShots();
                source->SetVolume(volume);
            }
        });
    return true;
}

}  // namespace BoardSceneSkipAhead
