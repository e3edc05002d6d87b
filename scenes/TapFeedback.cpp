/*
 * Hooks the input's two callbacks and answers a press with a sound and a short dip in opacity.
 * Press dims the widget and notes it with the time; Ease then raises its opacity by the time
 * passed and forgets it once it is back to full.
 */
#include "scenes/TapFeedback.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "audio/PlayerTalk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Widget.h"

void TapFeedback::Start() {
    Handle<TapFeedback> self = HandleAs<TapFeedback>();
    // The last scene's listener is replaced; one that outlives its scene reads an empty handle.
    GetEngine().GetInput().onPress = [self](Widget& widget) {
        if (TapFeedback* feedback = self.Get()) {
            feedback->Press(widget);
        }
    };
    // Of the controls on the board, the voice toggles have no sound of their own (the dice
    // and the pawns do).
    GetEngine().GetInput().onColliderTap = [self](Object& object) {
        TapFeedback* feedback = self.Get();
        if (feedback && object.GetComponent<PlayerTalk>()) {
            feedback->PlayTap();
        }
    };
}

void TapFeedback::Press(Widget& widget) {
    // Only one widget is tracked, so an earlier one still dimmed must be restored here or it would
    // stay dim. Pressing the same widget again restarts its dip.
    if (Widget* before = pressed.Get(); before && before != &widget) {
        before->displayAlpha = 1;
    }
    pressed = widget.HandleAs<Widget>();
    // Unscaled time keeps running when game time is slowed or stopped.
    pressedAt = GetEngine().GetTime().unscaledTime;
    widget.displayAlpha = PressedAlpha;
    PlayTap();
}

// Stays silent without an audio manager or effects source. A matching sound with no clips is
// passed over and the search goes on.
void TapFeedback::PlayTap() {
    AudioManager* audio = AudioManager::instance.Get();
    AudioSource* effects = audio ? audio->EffectsSource() : nullptr;
    if (!effects) {
        return;
    }
    for (const CharacterSounds& set : audio->all_characters_sounds) {
        if (set.charcater_name != "general") {
            continue;
        }
        for (const Sound& sound : set.all_sounds) {
            if (sound.sound_name == TapSound && !sound.clip.empty()) {
                effects->PlayOneShot(sound.clip.front());
                return;
            }
        }
    }
}

void TapFeedback::Ease() {
    Widget* widget = pressed.Get();
    if (!widget || pressedAt < 0) {
        return;
    }
    const double age = GetEngine().GetTime().unscaledTime - pressedAt;
    const float share = static_cast<float>(std::clamp(age / PressSeconds, 0.0, 1.0));
    // Halfway, at 0.09 seconds, the share is 0.5 and the opacity 0.55 + 0.45 * 0.5 = 0.775.
    widget->displayAlpha = PressedAlpha + (1 - PressedAlpha) * share;
    if (share >= 1) {
        pressed = {};
        pressedAt = -1;
    }
}

// Ease reads the clock and adds no step per call, so running it from LayOut too does not speed it
// up.
void TapFeedback::Update() {
    Ease();
}

void TapFeedback::LayOut() {
    Ease();
}
