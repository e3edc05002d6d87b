/*
 * Turns a tap into a throw for GameControl. Update mirrors CanThrow into the collider every frame,
 * OnTap checks it again before starting Roll, and Roll keeps rolling set across its waits so that
 * no second roll can start meanwhile.
 */
#include "extras/RaceDice.h"

#include <string>

#include "audio/AudioManager.h"
#include "extras/GameControl.h"
#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/tween/Tween.h"

bool RaceDice::CanThrow() const {
    return !rolling && !GameControl::gameOver && !GameControl::AnyTokenWalking() &&
           GameControl::PlayerToMove() != 0;
}

void RaceDice::Start() {
    picture = Owner()->GetComponent<SpriteRenderer>();
    collider = Owner()->GetComponent<BoxCollider2D>();
    ShowFace(6);
}

void RaceDice::Update() {
    const bool can = CanThrow();
    if (collider) {
        collider->enabled = can;
    }
    // ready holds the previous frame's answer, so the message appears only when the die becomes
    // available.
    if (can && !ready) {
        Log::Info("Race: the die is ready for Player " +
                  std::to_string(GameControl::PlayerToMove()));
    }
    ready = can;
}

void RaceDice::OnTap() {
    if (!CanThrow()) {
        return;
    }
    StartRoutine(Roll(GameControl::PlayerToMove()));
}

// Runs under the die and ends with it.
Routine RaceDice::Roll(int player) {
    rolling = true;
    if (collider) {
        collider->enabled = false;
    }
    if (AudioManager* sound = AudioManager::instance.Get()) {
        sound->PlayClip("general", "Roll", true);
    }
    Tween::Scale(Owner(), Owner()->localScale * 1.2f, 0.275f).SetEase(Ease::Punch);
    Random& random = GetEngine().GetRandom();
    int face = 6;
    // Eleven faces at 0.05 s each take about 0.55 s, and the last one drawn is the throw.
    for (int i = 0; i < FacesPerRoll; ++i) {
        face = random.Range(1, 7);
        ShowFace(face);
        co_await WaitSeconds{FaceSeconds};
    }
    rolling = false;
    Log::Info("Race: Player " + std::to_string(player) + " throws " + std::to_string(face));
    // The throw is stored before the token is released, because GameControl measures the walk
    // against it. No wait separates this from clearing rolling, so no tap can slip in between.
    GameControl::diceSideThrown = face;
    GameControl::MovePlayer(player);
}

void RaceDice::ShowFace(int face) {
    // With no renderer or no picture for the face, the current sprite stays.
    if (picture && face >= 1 && face <= static_cast<int>(faces.size())) {
        picture->sprite = faces[static_cast<std::size_t>(face - 1)];
    }
}
