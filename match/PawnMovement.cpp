/*
 * Plays a move on the board after the rules have decided it. Move runs once a frame and starts one
 * hop after another, and Land settles the outcome from the manager's events when the last hop
 * begins. A capture sends the victim along its route through Die and Return while the walker's
 * seat carries on. The two sides share returnsInProgress and allowRoll: Land raises the count and
 * blocks the die, and the last pawn home releases it.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "match/Dice.h"
#include "match/GameManger.h"
#include "match/MatchSound.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "match/Point.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/tween/Tween.h"

void Pawn::Move() {
    GameManger* manager = GameManger::instance.Get();
    if (!manager || !player || nextWaypointIndex > RouteLength() - 1) {
        return;
    }
    // On its marker the pawn has finished a hop, so the marker moves on a square. Off it, a hop
    // starts only if canMove is set, and then heads for the marker as it stands without advancing
    // the index.
    if (OnMarker()) {
        movePoint->SetPosition(player->waypoints[nextWaypointIndex]->Position());
        canMove = true;
        ++nextWaypointIndex;
    } else if (!canMove) {
        return;
    }
    StartHop();
    // start_index stays at the departure square for the whole walk. From square 4 with a 3,
    // nextWaypointIndex goes from 5 to 6, 7 and 8, and 8 - 1 = 4 + 3 lands on the third hop.
    if (nextWaypointIndex - 1 == start_index + manager->diceSideThrown) {
        Land();
    }
}

void Pawn::StartHop() {
    // Blocks further hops until the tween has brought the pawn to its marker.
    canMove = false;
    Object* body = Owner();
    ParticleEmitter::Spawn(*body->GetScene(), moveEffect, body->Position());
    Tween::Move(body, movePoint->Position(), HopSeconds);
    Tween::Scale(body, Vec3::One(HopPunchScale), HopSeconds).SetEase(Ease::Punch);
    RequestSound(GeneralSet, "PieceMove", true);
}

// The landing of the move under way, played back from what the rules did: captures first
// (their returns start at once), then the pawn joins its square, a safe square, a finish with
// its ranking, and the extra roll or the hand-over.
void Pawn::Land() {
    using rules::EventKind;
    GameManger* manager = GameManger::instance.Get();
    Player* seat = player;
    Log::Info("@@@@@@@@@@Terminated player" + ColorName(seat->player_color));
    manager->allowRoll = true;
    // Leaving Movement stops Update from calling Move again, while the tween of the last hop still
    // runs.
    seat->state = State::Idle;
    // A pawn just brought out has start_index -1 and no square to leave. The old square must be
    // left before start_index changes below.
    if (start_index >= 0) {
        if (Point* old = PointAt(start_index)) {
            old->RemovePawnFromPoint(this);
        }
    }
    start_index = nextWaypointIndex - 1;
    Point* square = PointAt(start_index);

    bool captured = false;
    while (const auto capture = manager->TakeEvent(EventKind::Captured)) {
        // Several pawns may be captured by one landing. The sounds, the block on the die and the
        // further turn are set once, the rest for each victim.
        if (!captured) {
            captured = true;
            manager->allowRoll = false;
            RequestSound(seat->player_name, "Kill", seat->notMute);
            RequestSound(GeneralSet, "kill", true);
            RequestSound(GeneralSet, "Return", true);
            seat->hasNextTurn = true;
        }
        Pawn* victim = manager->PawnOf({capture->seat, capture->pawn});
        // The totals are copied from the match rather than added up, so repeating this for a
        // second victim does no harm.
        seat->stats.capturesMade =
            manager->match.seats[static_cast<std::size_t>(capture->by)].stats.capturesMade;
        victim->player->stats.capturesSuffered =
            manager->match.seats[static_cast<std::size_t>(capture->seat)].stats.capturesSuffered;
        // Counted before the routine starts, because Return takes one off at its end and frees the
        // die when the count reaches 0.
        ++manager->returnsInProgress;
        victim->StartRoutine(victim->Die());
    }
    square->AddPawnToPoint(this);
    if (manager->TakeEvent(EventKind::Safe)) {
        RequestSound(seat->player_name, "Safe", seat->notMute);
    }
    if (manager->TakeEvent(EventKind::Finished)) {
        auto& alive = seat->alivePawns;
        // Off alivePawns with isDead still false, the pawn now counts as finished. This comes
        // before CheckForWin and before the test for pawns left on the track.
        std::erase(alive, this);
        SetTappable(false);
        ParticleEmitter::Spawn(*Owner()->GetScene(), manager->winEffect, Owner()->Position());
        if (!alive.empty()) {
            RequestSound(seat->player_name, "Haj", seat->notMute);
        }
        RequestSound(GeneralSet, "Haj", true);
        seat->hasNextTurn = true;
        manager->CheckForWin();
    }
    // A passed turn takes precedence: the extra roll is looked at only when there was no
    // hand-over. A human seat gets no automatic roll.
    if (const auto pass = manager->TakeEvent(EventKind::TurnPassed)) {
        manager->HandOver(*pass);
    } else if (manager->TakeEvent(EventKind::ExtraRoll) && manager->ComputerRollsNow()) {
        if (Dice* die = seat->GetDice()) {
            StartRoutine(die->RollTheDice());
        }
    }
    seat->selected_pawn = nullptr;
    canMove = true;
}

Routine Pawn::Die() {
    return Return(HandleAs<Pawn>());
}

// The walk back to base of a captured pawn. It runs under the pawn itself, so it ends with
// the pawn; the die is released only when the last of the pawns walking back is home.
Routine Pawn::Return(Handle<Pawn> self) {
    Pawn* pawn = self.Get();
    Player* seat = pawn->player;
    Log::Info("killed " + ColorName(seat->player_color) + " player pawn");
    auto& alive = seat->alivePawns;
    alive.erase(std::remove(alive.begin(), alive.end(), pawn), alive.end());
    seat->deadPawns.push_back(pawn);
    pawn->isDead = true;
    if (Point* square = pawn->PointAt(pawn->start_index)) {
        square->RemovePawnFromPoint(pawn);
    }
    // The pawn stands on its own square, so the first goal is the one behind it. k keeps that
    // index for the pause at the end.
    --pawn->start_index;
    const int k = pawn->start_index;
    float speed = ReturnSpeed;
    Object* body = pawn->Owner();
    if (GameManger* manager = GameManger::instance.Get()) {
        ParticleEmitter::Spawn(*body->GetScene(), manager->killEffect, body->Position());
    }
    Object* marker = pawn->movePoint;
    Engine& engine = pawn->GetEngine();

    for (;;) {
        // Both tests are needed, since start_index reaches -1 when the last leg begins, not when
        // it ends. A pawn captured on square 0 is at -1 already and, if on its marker, goes home
        // without a walk.
        if (pawn->start_index == -1 && pawn->OnMarker()) {
            break;
        }
        if (pawn->OnMarker() && pawn->start_index != -1) {
            marker->SetPosition(seat->waypoints[pawn->start_index]->Position());
            --pawn->start_index;
        }
        // Runs in the same pass that lowers start_index to -1, so the marker goes to the base spot
        // instead of square 0. Captured on square 2, a pawn walks to square 1 and from there
        // straight to its base at the slower speed.
        if (pawn->start_index == -1) {
            marker->SetPosition(pawn->homePoint->Position());
            speed = ReturnLastLegSpeed;
        }
        const Vec3 from = body->Position();
        const Vec3 to = marker->Position();
        const float step = speed * engine.GetTime().deltaTime;
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // Stops at the marker when the step would reach or pass it. At speed 20 and a frame of
        // 0.02 seconds the step is 0.4 units. The test also keeps a zero distance out of the
        // division below.
        if (distance <= step || distance == 0) {
            body->SetPosition({to.x, to.y, 0});
        } else {
            body->SetPosition({from.x + dx / distance * step, from.y + dy / distance * step, 0});
        }
        Log::Info("Stuck Here");
        co_await NextFrame{};
    }

    const Vec3 home = pawn->homePoint->Position();
    body->SetPosition(home);
    marker->SetPosition(home);
    pawn->SetTappable(true);
    pawn->nextWaypointIndex = 0;
    pawn->start_index = -1;
    // The pause grows with the distance: captured on square 10, k is 9 and the wait 0.45 seconds.
    // From square 0 or 1 it is a single frame.
    if (k > 0) {
        co_await WaitSeconds{0.05 * k};
    } else {
        co_await NextFrame{};
    }

    Log::Info("pawn is dead");
    GameManger* manager = GameManger::instance.Get();
    if (!manager) {
        co_return;
    }
    if (manager->returnsInProgress > 0) {
        --manager->returnsInProgress;
    }
    // Other pawns are still on their way, and the last of them opens the die.
    if (manager->returnsInProgress > 0) {
        co_return;
    }
    manager->allowRoll = true;
    Player* current = manager->current_player.Get();
    // Land may have granted the capturing seat another turn while the die was blocked, so a
    // computer seat's roll is started here.
    if (current && current->hasNextTurn && manager->ComputerRollsNow()) {
        Log::Info("Roll after death !!!!!!!!!!!");
        if (Dice* die = current->GetDice()) {
            pawn->StartRoutine(die->RollTheDice());
        }
    }
}
