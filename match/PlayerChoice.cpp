#include "match/GameManger.h"
#include "match/MatchSound.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace {

// The first class whose test the pawn passes, 0 to 5, or 6 for an ordinary move.
int ClassOf(const Pawn& pawn) {
    if (pawn.CanEnterHome()) {
        return 0;
    }
    if (pawn.IsCloseToHome()) {
        return 1;
    }
    if (pawn.CanKill()) {
        return 2;
    }
    if (pawn.CanEnterSafe()) {
        return 3;
    }
    if (!pawn.RoadSafeBack()) {
        return 4;
    }
    if (pawn.CanWin()) {
        return 5;
    }
    return 6;
}

}  // namespace

// The computer's choice: a six with pawns in the base brings out the first of them;
// otherwise the movable pawns are ranked by class, the first one seen holding class 7.
void Player::SelectPawn() {
    if (!isAi) {
        return;
    }
    GameManger* manager = GameManger::instance.Get();
    if (!manager) {
        return;
    }
    if (manager->diceSideThrown == 6 && !deadPawns.empty()) {
        manager->diceSideThrown = 1;
        Pawn* pawn = deadPawns.front();
        pawn->isDead = false;
        selected_pawn = pawn;
        alivePawns.push_back(pawn);
        deadPawns.erase(deadPawns.begin());
        Log::Info("Revived a pawn");
    } else {
        Pawn* chosen = nullptr;
        for (Pawn* q : alivePawns) {
            if (!q->HasLegalMove()) {
                continue;
            }
            if (!chosen) {
                chosen = q;
                q->priority = 7;
                continue;
            }
            const int c = ClassOf(*q);
            q->priority = c;
            if (c < 6) {
                if (chosen->priority > c) {
                    chosen = q;
                }
            } else if (q->start_index >= chosen->start_index) {
                chosen = q;
            }
        }
        if (!chosen) {
            manager->NextPlayer();
            return;
        }
        selected_pawn = chosen;
    }
    if (selected_pawn->CanEnterHome()) {
        RequestSound(player_name, "Home", notMute);
    }
    Tween::Scale(selected_pawn->Owner(), Vec3::One(selected_pawn->player_original_scale), 0);
    state = State::Movement;
    StopHighlight();
}
