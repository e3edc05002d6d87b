/*
 * Watches the running match each frame and writes one save when it comes to rest, then another
 * only if the match or its number of pending turn calls changes during that rest. AtRest decides
 * whether the scene and the rules agree that a seat is waiting, Take gathers the state, and the
 * save file turns that copy into text off the frame.
 */
#include "match/MatchKeeper.h"

#include <algorithm>

#include "match/Dice.h"
#include "match/GameManger.h"
#include "match/MatchSaveFile.h"
#include "match/MatchSound.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/tween/TweenSystem.h"

[[gnu::hot]] bool MatchKeeper::AtRest(const GameManger& manager) {
    const Player* seat = manager.current_player.Get();
    // EndMatch sets gameOver and removes the local save; refusing a rest here keeps the finished
    // match from being written back.
    if (manager.gameOver || manager.players.size() < 2 || !seat || manager.returnsInProgress > 0 ||
        !manager.playback.empty()) {
        return false;
    }
    // A negative PendingAiRoll means none is scheduled. A computer seat needs one, since
    // MatchSave::Fits refuses a save where a computer is to roll and no roll is pending.
    const bool waitsForRoll = seat->state == State::Idle && manager.allowRoll &&
                              manager.match.waiting == rules::Waiting::Roll &&
                              (!seat->isAi || manager.PendingAiRoll() >= 0);
    const bool waitsForChoice = seat->state == State::Selection && !seat->isAi &&
                                manager.match.waiting == rules::Waiting::Choice;
    if (!(waitsForRoll || waitsForChoice) ||
        !std::all_of(seats.begin(), seats.end(), [seat](const Player* other) {
            return other == seat || other->state == State::Idle;
        })) {
        return false;
    }
    // Built from the first non-empty seats and then reused, so seats must be complete before the
    // first rest, and the pawns and squares must outlive this keeper.
    if (watched.empty()) {
        for (const Player* each : seats) {
            for (const Pawn* pawn : each->pawns) {
                watched.push_back(pawn->Owner());
            }
            for (const Object* square : each->waypoints) {
                watched.push_back(square);
            }
        }
        std::sort(watched.begin(), watched.end());
        // Seats may share squares on their paths; sorting brings the repeats together for unique
        // to drop.
        watched.erase(std::unique(watched.begin(), watched.end()), watched.end());
    }
    return !manager.GetEngine().System<TweenSystem>().IsTweeningAny(watched);
}

MatchSave MatchKeeper::Take(const GameManger& manager) {
    MatchSave save;
    save.board = manager.board_index;
    save.match = manager.match;
    save.clock = manager.MatchClock();
    save.start = manager.matchStartTime;
    save.random = manager.GetEngine().GetRandom().State();
    save.turnCalls = manager.PendingTurnCalls();
    if (const double roll = manager.PendingAiRoll(); roll >= 0) {
        save.computerRoll = roll;
    }
    save.voiceWait = PendingVoiceWait();
    for (std::size_t s = 0; s < manager.seating.size(); ++s) {
        const Player* seat = manager.seating[s].Get();
        const Dice* die = seat ? seat->GetDice() : nullptr;
        // Each seat gets an entry even without a die or a known sprite, because FromText refuses a
        // list that is not one face per seat. A die showing diceSides[2] gives 2, and an unmatched
        // one gives 5.
        int face = 5;
        if (die && die->rend) {
            const auto& sides = die->diceSides;
            const auto found = std::find(sides.begin(), sides.end(), die->rend->sprite);
            face = found == sides.end() ? 5 : static_cast<int>(found - sides.begin());
        }
        save.faces.push_back(face);
    }
    return save;
}

[[gnu::hot]] void MatchKeeper::Update() {
    GameManger* manager = GameManger::instance.Get();
    if (!manager || !AtRest(*manager)) {
        // Leaving a rest forgets its save, so the next rest is written even if the match compares
        // equal.
        saved = false;
        return;
    }
    const std::size_t turnCalls = manager->PendingTurnCallCount();
    // Only the number of turn calls is compared, as their remaining seconds change all the time
    // and would cause a write every frame. Going from two pending calls to one saves again.
    if (saved && manager->match == savedMatch && turnCalls == savedTurnCalls) {
        return;
    }
    saved = true;
    savedMatch = manager->match;
    savedTurnCalls = turnCalls;
    ++savesAsked;
    manager->SavedMatch().Write(Take(*manager));
}
