#include "match/Dice.h"

#include <string>

#include "match/GameManger.h"
#include "match/MatchSound.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "match/rules/MatchRules.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace {

// The face (0..5) whose number key is held, or -1 when none is.
int HeldFace(const Input& input) {
    static constexpr Key keys[] = {Key::Digit1, Key::Digit2, Key::Digit3,
                                   Key::Digit4, Key::Digit5, Key::Digit6};
    for (int k = 0; k < 6; ++k) {
        if (input.IsKeyHeld(keys[k])) {
            return k;
        }
    }
    return -1;
}

}  // namespace

void Dice::Start() {
    sixCounter = SixMax;
    gameManger = GameManger::instance.Get();
    audioManager = MatchSound::sink;
    rend = Owner()->GetComponent<SpriteRenderer>();
    if (gameManger) {
        diceSides.assign(gameManger->diceSides.begin(), gameManger->diceSides.end());
    }
    ShowFace(5);
}

bool Dice::AcceptsTap() const {
    const GameManger* manager = GameManger::instance.Get();
    if (manager &&
        (!manager->PlayedHere(player) || (manager->online && !manager->online->Idle()))) {
        return false;
    }
    return manager && !manager->gameOver && manager->allowRoll && player &&
           manager->current_player.Is(player);
}

void Dice::OnTap() {
    if (!AcceptsTap()) {
        return;
    }
    // In an online room the roll is the room's: it comes back as an action and is played then.
    if (const GameManger* manager = GameManger::instance.Get(); manager->online) {
        manager->online->roll();
        return;
    }
    StartRoutine(RollTheDice());
}

Routine Dice::RollTheDice() {
    return Roll(HandleAs<Dice>(), std::nullopt);
}

Routine Dice::RollTheDice(int drawn, int pick) {
    return Roll(HandleAs<Dice>(), Given{drawn, pick});
}

void Dice::ShowFace(int f) {
    if (rend && f >= 0 && f < static_cast<int>(diceSides.size())) {
        rend->sprite = diceSides[f];
    }
}

void Dice::StartSwell() {
    Tween::Scale(Owner(), Vec3::One(1.2f), 0.275f).SetEase(Ease::Punch);
}

// The roll may run under another object than the die (the match manager, a pawn); it holds
// the die by handle and ends quietly once the die or the manager is gone.
Routine Dice::Roll(Handle<Dice> die, std::optional<Given> given) {
    GameManger* manager = GameManger::instance.Get();
    if (!die || !manager) {
        co_return;
    }
    manager->allowRoll = false;
    RequestSound(GeneralSet, "Roll", true);
    ClearVoiceWait();
    // After every wait: the die or the manager may have gone meanwhile.
    auto gone = [&] { return !die || !(manager = GameManger::instance.Get()); };
    // In debug play the faces run until a number key is held; that key's face is the roll.
    const bool debugging = manager->isDebuging && !given;
    Random& random = die->GetEngine().GetRandom();
    int f = 0;
    for (;;) {
        for (int i = 0; i < FacesPerRoll; ++i) {
            // A given roll tumbles through the faces in turn and lands on its own.
            f = given ? (given->drawn + i - FacesPerRoll + 60) % 6 : random.Range(0, 6);
            die->ShowFace(f);
            if (i == 0 && !debugging) {
                die->StartSwell();
            }
            co_await WaitSeconds{FaceSeconds};
            if (gone()) {
                co_return;
            }
        }
        if (!debugging) {
            break;
        }
        if (const int held = HeldFace(die->GetEngine().GetInput()); held >= 0) {
            f = held;
            die->ShowFace(f);
            break;
        }
        co_await NextFrame{};
        if (gone()) {
            co_return;
        }
    }
    // The six guarantee is the rules' (a debug roll goes without); what it makes of the face
    // is shown before the value is announced.
    const rules::RollPreview roll =
        rules::PreviewRoll(manager->matchBoard, manager->match, f + 1, !debugging);
    if (roll.forced) {
        die->ShowFace(5);
    }
    Log::Info(std::to_string(roll.face));
    manager->diceSideThrown = roll.face;
    Player* seat = die->player;
    // A six with no pawn on the track brings one out of the base at random: the seat says so
    // before the die draws which.
    int pick = 0;
    if (roll.bringOutChoices > 0 && seat) {
        RequestSound(seat->player_name, "Out", seat->notMute);
        pick = given ? given->pick : random.Range(0, roll.bringOutChoices);
    }
    if (!manager->ApplyRoll(f + 1, !debugging, pick)) {
        Log::Error("A roll of " + std::to_string(roll.face) +
                   " came when the match waited for none");
        co_return;
    }
    die->RollOutcome();
    if (seat && seat->selected_pawn) {
        Pawn* pawn = seat->selected_pawn;
        Tween::Scale(pawn->Owner(), Vec3::One(pawn->player_original_scale), 0);
    }
}
