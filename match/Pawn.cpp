/*
 * Links a pawn to the player's choice and keeps its basic state. A tap passes AcceptsTap and then
 * either goes to the online room or straight to Chosen. Chosen has the rules apply the move, takes
 * the resulting events and sets the seat to Movement, after which the seat's Update drives the
 * walk frame by frame.
 */
#include "match/Pawn.h"

#include <algorithm>

#include "match/GameManger.h"
#include "match/MatchSound.h"
#include "match/Player.h"
#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

void Pawn::Start() {
    player_original_scale = Owner()->localScale.x;
    gameManager = GameManger::instance.Get();
    audioManager = MatchSound::sink;
    if (gameManager && player) {
        moveEffect = gameManager->CheckColor(player->player_color);
    }
}

// Only a human seat chooses by tapping; a computer seat's pawns take no choice from a tap.
bool Pawn::AcceptsTap() const {
    const GameManger* manager = GameManger::instance.Get();
    // Refuses seats not played on this device, and holds taps back while the online room is busy.
    if (manager &&
        (!manager->PlayedHere(player) || (manager->online && !manager->online->Idle()))) {
        return false;
    }
    return manager && !manager->gameOver && player && manager->current_player.Is(player) &&
           !player->isAi && player->state == State::Selection &&
           manager->match.waiting == rules::Waiting::Choice && HasLegalMove();
}

void Pawn::OnTap() {
    GameManger* manager = GameManger::instance.Get();
    if (!AcceptsTap()) {
        return;
    }
    // In an online room the choice is the room's: it comes back as an action and is played then.
    if (manager->online) {
        manager->online->choose(manager->RefOf(this).pawn);
        return;
    }
    Chosen();
}

bool Pawn::Chosen() {
    GameManger* manager = GameManger::instance.Get();
    if (!manager || !player) {
        return false;
    }
    // Both are worked out before ApplyChoice, since CanEnterHome asks about the match as it stands
    // before the move.
    const bool bringOut = manager->diceSideThrown == 6 && isDead;
    const bool entersHome = !bringOut && CanEnterHome();
    if (!manager->ApplyChoice(this)) {
        return false;
    }
    player->selected_pawn = this;
    Tween::Scale(Owner(), Vec3::One(player_original_scale), 0);
    if (manager->TakeEvent(rules::EventKind::BroughtOut)) {
        RequestSound(player->player_name, "Out", player->notMute);
        RequestSound(GeneralSet, "PieceAlive", true);
        // Coming out is a walk of one square. From start_index -1 the first hop aims at square 0,
        // and -1 + 1 = 0 makes Move land there; leaving the 6 in place would walk the pawn on to
        // square 5.
        manager->diceSideThrown = 1;
        isDead = false;
        player->alivePawns.push_back(this);
        std::erase(player->deadPawns, this);
    }
    manager->TakeEvent(rules::EventKind::Walked);
    if (entersHome) {
        RequestSound(player->player_name, "Home", player->notMute);
    }
    // The seat's Update starts calling Move on selected_pawn from here, so the pawn must be
    // selected and its lists settled first.
    player->state = State::Movement;
    player->StopHighlight();
    return true;
}

bool Pawn::IsFinished() const {
    if (isDead || !player) {
        return false;
    }
    // Land takes a finished pawn off alivePawns but leaves isDead false, and that pairing is what
    // is tested here.
    const auto& alive = player->alivePawns;
    return std::find(alive.begin(), alive.end(), this) == alive.end();
}

bool Pawn::OnMarker() const {
    if (!movePoint) {
        return true;
    }
    // The limit is on the squared distance, so it means about 0.00001 units.
    return (Owner()->Position() - movePoint->Position()).SqrMagnitude() < 9.9999994e-11f;
}

void Pawn::SetTappable(bool on) {
    if (auto* collider = Owner()->GetComponent<BoxCollider2D>()) {
        collider->enabled = on;
    }
}
