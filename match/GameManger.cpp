#include "match/GameManger.h"

#include <algorithm>

#include "match/Dice.h"
#include "match/MatchSound.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "match/Point.h"
#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace {

void SetPawnTaps(const std::vector<Pawn*>& pawns, bool on) {
    for (Pawn* pawn : pawns) {
        if (auto* collider = pawn->Owner()->GetComponent<BoxCollider2D>()) {
            collider->enabled = on;
        }
    }
}

}  // namespace

void GameManger::Awake() {
    if (!SingleInstance<GameManger>::Claim(this, instance)) {
        // A scene arrived with its own copy: its start controls pulse as the first ones do.
        if (GameManger* live = instance.Get(); live && live->CollectBigButtons()) {
            live->AnimateUI();
        }
        return;
    }
    GetEngine().KeepAcrossLoads(Owner());
}

const ParticleEffect& GameManger::CheckColor(PlayersColors color) const {
    switch (color) {
        case PlayersColors::Red:
            return RedMoveEffect;
        case PlayersColors::Green:
            return GreenMoveEffect;
        case PlayersColors::Blue:
            return BlueMoveEffect;
        case PlayersColors::Yellow:
            return YellowMoveEffect;
    }
    return RedMoveEffect;
}

void GameManger::ResetMatchState() {
    gameOver = false;
    returnsInProgress = 0;
    matchStartTime = GetEngine().GetTime().time;
    matchEndTime = matchStartTime;
}

double GameManger::MatchSeconds() const {
    const double end = gameOver ? matchEndTime : GetEngine().GetTime().time;
    return end - matchStartTime;
}

void GameManger::NextPlayer() {
    if (players.empty()) {
        return;
    }
    allowRoll = true;
    if (Player* ending = current_player.Get()) {
        ending->state = State::Idle;
        if (ending->turn_indicator) {
            ending->turn_indicator->SetActive(false);
        }
        if (Pawn* chosen = ending->selected_pawn) {
            if (Point* square = chosen->PointAt(chosen->start_index)) {
                square->AfterSelectFitInPoint();
            }
            ending->selected_pawn = nullptr;
        }
        SetPawnTaps(ending->alivePawns, false);
    }
    int seats = SeatsRacing();
    if (seats != static_cast<int>(players.size())) {
        Log::Error("Seat counts (" + std::to_string(seats) + ") differ from the seats racing (" +
                   std::to_string(players.size()) + "); turning over the seats racing");
        seats = static_cast<int>(players.size());
    }
    ++index;
    current_player = players[((index % seats) + seats) % seats];
    Player* next = current_player.Get();
    if (!next) {
        Log::Error("The next seat has gone with its scene; no turn starts");
        return;
    }
    if (next->turn_indicator) {
        next->turn_indicator->SetActive(true);
    }
    ScheduleTurnCall(next);
    SetPawnTaps(next->alivePawns, true);
    if (next->isAi) {
        ScheduleAiRoll(next);
    }
}

// The turn call and the computer roll are bound to the seat's object, so a call still
// pending when the board scene goes never runs; each reads current_player when it fires.
void GameManger::ScheduleTurnCall(Player* seat) {
    const float delay = PendingVoiceWait();
    Tween::DelayedCall(seat->Owner(), delay, [] {
        GameManger* manager = GameManger::instance.Get();
        // A match that ended meanwhile announces no further turn.
        if (!manager || manager->gameOver || !manager->current_player) {
            return;
        }
        Player* now = manager->current_player.Get();
        RequestSound(now->player_name, "Turn", now->notMute);
        RequestSound(GeneralSet, "Turn", true);
        ClearVoiceWait();
    });
}

void GameManger::ScheduleAiRoll(Player* seat) {
    Tween::DelayedCall(seat->Owner(), AiRollDelay, [] {
        GameManger* manager = GameManger::instance.Get();
        if (!manager || manager->gameOver || !manager->current_player) {
            return;
        }
        if (Dice* die = manager->current_player->GetDice()) {
            manager->StartRoutine(die->RollTheDice());
        }
    });
}

void GameManger::Rank(Player* seat) {
    std::erase_if(players, [seat](const Handle<Player>& h) { return h.Is(seat); });
    ranks.push_back(seat->HandleAs<Player>());
    const std::size_t place = ranks.size() - 1;
    if (seat->rankIcon) {
        if (place < ranksIcons.size()) {
            seat->rankIcon->sprite = ranksIcons[place];
        }
        seat->rankIcon->Owner()->SetActive(true);
    }
    seat->hasNextTurn = false;
    if (seat->isAi) {
        --numberOfAI;
    } else {
        --numberOfPlayers;
    }
}

bool GameManger::CheckForWin() {
    Player* seat = current_player.Get();
    if (!seat || !seat->alivePawns.empty() || !seat->deadPawns.empty()) {
        return false;
    }
    auto found = std::find_if(players.begin(), players.end(),
                              [seat](const Handle<Player>& h) { return h.Is(seat); });
    if (found == players.end()) {
        return false;
    }
    const int p = static_cast<int>(found - players.begin());
    index = p == static_cast<int>(players.size()) - 1 ? -1 : p - 1;
    RequestSound(seat->player_name, "Win", seat->notMute);
    Rank(seat);
    if (players.size() != 1) {
        return true;
    }
    current_player = players.front();
    if (Player* last = current_player.Get()) {
        Rank(last);
    }
    EndMatch();
    return true;
}
