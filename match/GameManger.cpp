/*
 * Runs the turns of a match on the scene: its clock, the hand-over between seats, the computer's
 * delayed rolls and the ranking of seats that finish. The rules decide who moves next; HandOver
 * shows it by idling the old seat, starting the new one and scheduling its turn call and, for a
 * computer seat, its roll. Due times are kept in match-clock seconds beside the delayed calls
 * themselves, so the time left can be read at any moment.
 */
#include "match/GameManger.h"

#include <algorithm>

#include "match/Dice.h"
#include "match/MatchSaveFile.h"
#include "match/MatchSound.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "match/Point.h"
#include "match/rules/MatchRules.h"
#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/storage/DataFolder.h"
#include "platform/tween/Tween.h"

namespace {

// Switches only the colliders; a pawn without one is skipped.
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

[[gnu::hot]] void GameManger::Update() {
    // Called for its side effect: reading the clock once a frame lets it add that frame's own step
    // instead of making up a gap.
    MatchClock();
}

void GameManger::OnDestroy() {
    savedMatch.reset();
}

MatchSaveFile& GameManger::SavedMatch() {
    if (!savedMatch) {
        const DataFolder& folder = GetEngine().Data();
        savedMatch = std::make_shared<MatchSaveFile>(folder.Path() + "/" + MatchSaveFile::fileName,
                                                     folder.Writable());
    }
    return *savedMatch;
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
    // Reached only by a value outside the four named colours.
    return RedMoveEffect;
}

void GameManger::ResetMatchState() {
    gameOver = false;
    returnsInProgress = 0;
    SetMatchClock(GetEngine().GetTime().time);
    // Must follow SetMatchClock, so that the new match begins at 0 seconds.
    matchStartTime = clock;
    matchEndTime = matchStartTime;
    turnCallsDue.clear();
    aiRollDue = -1;
}

double GameManger::MatchSeconds() const {
    const double end = gameOver ? matchEndTime : MatchClock();
    return end - matchStartTime;
}

[[gnu::hot]] double GameManger::MatchClock() const {
    const Time& time = GetEngine().GetTime();
    // Several reads in one frame add the step once: from 12.0 at frame 100, a step of 0.5 gives
    // 12.5 at frame 101, and a second read there is still 12.5.
    if (time.frameCount != clockFrame) {
        // The same sum the engine makes of its own time; a frame missed is made up as a whole.
        if (time.frameCount == clockFrame + 1) {
            clock += time.deltaTime;
        } else {
            clock += time.time - clockEngineTime;
        }
        clockFrame = time.frameCount;
        clockEngineTime = time.time;
    }
    return clock;
}

void GameManger::SetMatchClock(double seconds) {
    const Time& time = GetEngine().GetTime();
    clock = seconds;
    // Marks the current frame as counted; otherwise the next read would add time that passed
    // before the clock was set.
    clockFrame = time.frameCount;
    clockEngineTime = time.time;
}

std::vector<double> GameManger::PendingTurnCalls() const {
    std::vector<double> left;
    for (const PendingCall& call : turnCallsDue) {
        // A call due at 12.5 has 0.5 left at clock 12.0. One already due but not yet fired counts
        // as 0, never negative.
        left.push_back(std::max(0.0, call.due - MatchClock()));
    }
    return left;
}

double GameManger::PendingAiRoll() const {
    // Here -1 means no roll is pending, while 0 means one is due now.
    return aiRollDue < 0 ? -1 : std::max(0.0, aiRollDue - MatchClock());
}

void GameManger::NextPlayer() {
    if (players.empty()) {
        return;
    }
    rules::MatchEvents events;
    rules::HandOn(match, events);
    // Without an event the rules passed no turn, so the scene stays as it is.
    if (!events.empty()) {
        HandOver(events.back());
    }
}

void GameManger::HandOver(const rules::MatchEvent& pass) {
    if (players.empty()) {
        return;
    }
    // Captured pawns still walking home hold the die (a capture without an extra roll).
    allowRoll = returnsInProgress == 0;
    if (Player* ending = current_player.Get()) {
        ending->state = State::Idle;
        if (ending->turn_indicator) {
            ending->turn_indicator->SetActive(false);
        }
        // The square is laid out again before the selection is dropped, as the pawn is reached
        // through it.
        if (Pawn* chosen = ending->selected_pawn) {
            if (Point* square = chosen->PointAt(chosen->start_index)) {
                square->AfterSelectFitInPoint();
            }
            ending->selected_pawn = nullptr;
        }
        SetPawnTaps(ending->alivePawns, false);
    }
    index = pass.value;
    // Emptied first, so a seat that is gone leaves nobody to move instead of the seat whose turn
    // just ended.
    current_player = {};
    if (Player* seat = SeatOf(pass.by)) {
        current_player = seat->HandleAs<Player>();
    }
    Player* next = current_player.Get();
    if (!next) {
        Log::Error("The next seat has gone with its scene; no turn starts");
        return;
    }
    if (next->turn_indicator) {
        next->turn_indicator->SetActive(true);
    }
    ScheduleTurnCall(next, PendingVoiceWait());
    SetPawnTaps(next->alivePawns, true);
    // In an online match the rolls come from the room, so no computer roll is scheduled.
    if (next->isAi && !online) {
        ScheduleAiRoll(next, AiDelay());
    }
}

// The turn call and the computer roll are bound to the seat's object, so a call still
// pending when the board scene goes never runs; each reads current_player when it fires.
// Both are written down with the match clock at which they fire, for a saved match.
void GameManger::ScheduleTurnCall(Player* seat, float delay) {
    // Several turn calls can be pending at once; the id lets each one remove its own record and no
    // other.
    const std::uint64_t id = nextCallId++;
    turnCallsDue.push_back({id, MatchClock() + delay});
    Tween::DelayedCall(seat->Owner(), delay, [id] {
        GameManger* manager = GameManger::instance.Get();
        if (!manager) {
            return;
        }
        // Removed before the checks below, so a call that stays silent is not still reported as
        // pending.
        std::erase_if(manager->turnCallsDue,
                      [id](const PendingCall& call) { return call.id == id; });
        // A match that ended meanwhile announces no further turn.
        if (manager->gameOver || !manager->current_player) {
            return;
        }
        Player* now = manager->current_player.Get();
        RequestSound(now->player_name, "Turn", now->notMute);
        RequestSound(GeneralSet, "Turn", true);
        ClearVoiceWait();
    });
}

void GameManger::ScheduleAiRoll(Player* seat, float delay) {
    // There is one slot for the pending roll, so a later schedule overwrites the time noted here.
    aiRollDue = MatchClock() + delay;
    Tween::DelayedCall(seat->Owner(), delay, [] {
        GameManger* manager = GameManger::instance.Get();
        if (!manager) {
            return;
        }
        // Cleared first; if the roll has to wait, the new schedule below sets it again.
        manager->aiRollDue = -1;
        if (manager->gameOver || !manager->current_player) {
            return;
        }
        if (manager->returnsInProgress > 0) {
            // The die waits for captured pawns walking home.
            manager->ScheduleAiRoll(manager->current_player.Get(), ReturnWait);
            return;
        }
        if (Dice* die = manager->current_player->GetDice()) {
            // The routine runs on the manager, which outlives the board; the roll holds its die by
            // handle and ends if the die goes.
            manager->StartRoutine(die->RollTheDice());
        }
    });
}

void GameManger::Rank(Player* seat) {
    std::erase_if(players, [seat](const Handle<Player>& h) { return h.Is(seat); });
    ranks.push_back(seat->HandleAs<Player>());
    // Counted after the seat is added: the first to finish gets place 0 and the first badge, the
    // third gets place 2.
    const std::size_t place = ranks.size() - 1;
    if (seat->rankIcon) {
        if (place < ranksIcons.size()) {
            seat->rankIcon->sprite = ranksIcons[place];
        }
        seat->rankIcon->Owner()->SetActive(true);
    }
    seat->hasNextTurn = false;
    // Keeps the two counts in step with players, as their sum is the number of seats still racing.
    if (seat->isAi) {
        --numberOfAI;
    } else {
        --numberOfPlayers;
    }
}

bool GameManger::CheckForWin() {
    // An event of another kind stays in the queue, so a landing that ranks nobody returns false
    // and loses nothing.
    const auto ranked = TakeEvent(rules::EventKind::Ranked);
    Player* seat = ranked ? SeatOf(ranked->seat) : nullptr;
    if (!seat) {
        return false;
    }
    index = ranked->to;
    RequestSound(seat->player_name, "Win", seat->notMute);
    Rank(seat);
    // A second ranking in the same landing is for the last seat left. With two seats racing, one
    // finishing empties players and fills the last two places.
    if (const auto last = TakeEvent(rules::EventKind::Ranked)) {
        if (Player* left = SeatOf(last->seat)) {
            current_player = left->HandleAs<Player>();
            Rank(left);
        }
    }
    // Checked after both rankings, so the finishing order is complete when the match ends.
    if (TakeEvent(rules::EventKind::Over)) {
        EndMatch();
    }
    return true;
}
