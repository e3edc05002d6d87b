/*
 * Keeps the list of pawns on a square and arranges them so that they stay visible. Arrivals and
 * departures update playersInPoint and players_count together, then lead to Fit, which stacks the
 * pawns of a single seat or shrinks and spreads those of several. Arrivals are laid out after a
 * delay, departures at once. Delayed calls hold a Handle, so they do nothing if the square has
 * gone.
 */
#include "match/Point.h"

#include <algorithm>

#include "match/GameManger.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/tween/Tween.h"

void Point::Start() {
    Handle<Point> self = HandleAs<Point>();
    Tween::DelayedCall(Owner(), FirstPawnDelay, [self] {
        Point* point = self.Get();
        GameManger* manager = GameManger::instance.Get();
        if (!point || !manager) {
            return;
        }
        const Player* first = manager->players.empty() ? nullptr : manager->players[0].Get();
        if (!first || first->deadPawns.empty()) {
            Log::Error("No pawn in the first seat's base to measure the stacks of " +
                       point->Owner()->name);
            return;
        }
        point->firstpawn = first->deadPawns[0]->Owner()->GetComponent<SpriteRenderer>();
    });
}

bool Point::CheckForUinquePlayer(Pawn* pawn) const {
    return std::any_of(playersInPoint.begin(), playersInPoint.end(), [pawn](const Pawn* p) {
        return p->player->player_color == pawn->player->player_color;
    });
}

int Point::TypeCountInPoint(Pawn* pawn) const {
    return static_cast<int>(
        std::count_if(playersInPoint.begin(), playersInPoint.end(),
                      [pawn](const Pawn* p) { return p->player == pawn->player; }));
}

void Point::AddPawnToPoint(Pawn* pawn) {
    // Tested before the pawn is added, since afterwards it would match its own colour and the
    // count would never rise.
    if (!CheckForUinquePlayer(pawn)) {
        ++players_count;
    }
    playersInPoint.push_back(pawn);
    Handle<Point> self = HandleAs<Point>();
    // Pawn::Land adds the pawn when its last hop has only begun, so an immediate layout would
    // place it before the hop had run.
    Tween::DelayedCall(Owner(), FitDelay, [self] {
        if (Point* point = self.Get()) {
            point->FitPawnsInPoint();
        }
    });
}

void Point::RemovePawnFromPoint(Pawn* pawn) {
    auto found = std::find(playersInPoint.begin(), playersInPoint.end(), pawn);
    // A pawn that is not here leaves the count alone, so it cannot drift below the truth.
    if (found != playersInPoint.end()) {
        playersInPoint.erase(found);
        // Tested after the erase: with two red pawns and a blue one the count is 2, stays 2 when
        // one red leaves and drops to 1 when the other does.
        if (!CheckForUinquePlayer(pawn)) {
            --players_count;
        }
    }
    AfterSelectFitInPoint();
}

void Point::FitPawnsInPoint() {
    Fit(true, nullptr);
}

void Point::AfterSelectFitInPoint() {
    const Pawn* chosen = nullptr;
    if (GameManger* manager = GameManger::instance.Get(); manager) {
        if (const Player* seat = manager->current_player.Get()) {
            // The chosen pawn stays listed on its old square until Land, so laying it out here
            // would pull it back in the middle of its walk.
            chosen = seat->selected_pawn;
        }
    }
    Fit(false, chosen);
}

void Point::Fit(bool skipLonePawn, const Pawn* skip) {
    const std::size_t n = playersInPoint.size();
    // A lone arrival keeps its place. After a departure this is not skipped, so the pawn left
    // behind regains full size and the centre.
    if (skipLonePawn && n == 1) {
        return;
    }
    const Vec3 centre = Owner()->Position();
    if (players_count == 1) {
        float h = 0;
        for (Pawn* pawn : playersInPoint) {
            if (pawn == skip) {
                continue;
            }
            Object* body = pawn->Owner();
            Tween::Move(body, {centre.x, centre.y + h, centre.z}, 0);
            Tween::Scale(body, Vec3::One(pawn->player_original_scale), 0);
            const SpriteRenderer* measure =
                firstpawn ? firstpawn : body->GetComponent<SpriteRenderer>();
            const float height = measure ? measure->WorldBounds().size.y : 0;
            // Each pawn sits height / (2n) above the one before: three pawns of height 1.2 stand
            // at 0, 0.2 and 0.4.
            h += height / (2.0f * static_cast<float>(n));
        }
        return;
    }
    const float f = players_count > 1 ? 2.0f : 1.0f;
    const float d = players_count > 1 ? 0.2f : 0.0f;
    for (Pawn* pawn : playersInPoint) {
        if (pawn == skip) {
            continue;
        }
        Object* body = pawn->Owner();
        Tween::Scale(body, Vec3::One(pawn->player_original_scale / f), 0);
        // With several seats present, a red pawn with offset (-1, 1) goes 0.2 left and 0.2 up at
        // half size; pawns of the same seat share that spot.
        Tween::Move(body, centre + pawn->player->pawnsOffset * d, 0);
    }
}
