/*
 * Plays back on the scene what the rules made of a roll. When it runs, the roll is already applied
 * to the manager's match and its events wait in playback. It takes them in order: the counters are
 * copied first, then the next event decides what the seat does. The turn is handed on here only
 * when the roll gives no move.
 */
#include "match/Dice.h"
#include "match/GameManger.h"
#include "match/MatchSound.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "platform/engine/Log.h"
#include "platform/engine/Vibration.h"

using rules::EventKind;

void Dice::RollOutcome() {
    GameManger* manager = GameManger::instance.Get();
    Player* seat = player;
    if (!manager || !seat) {
        return;
    }
    if (const auto roll = manager->TakeEvent(EventKind::Rolled)) {
        const rules::SeatState& rolled = manager->match.seats[static_cast<std::size_t>(roll->seat)];
        seat->stats.rolls = rolled.stats.rolls;
        seat->stats.sixes = rolled.stats.sixes;
        seat->stats.forcedSixes = rolled.stats.forcedSixes;
        sixCounter = rolled.sixCounter;
        if (manager->vibration && roll->value == 6) {
            Vibrate(SixBuzz);
        }
    }
    if (manager->playback.empty()) {
        return;
    }
    // Copied rather than referenced, because the pop that follows destroys the queue's front
    // element.
    const rules::MatchEvent outcome = manager->playback.front();
    manager->playback.pop_front();
    switch (outcome.kind) {
        case EventKind::BroughtOut: {
            Pawn* pawn = manager->PawnOf({outcome.seat, outcome.pawn});
            pawn->isDead = false;
            seat->alivePawns.push_back(pawn);
            std::erase(seat->deadPawns, pawn);
            // Entry 0 is the pawn just added, since a pawn is brought out this way only while the
            // seat has none on the track.
            seat->selected_pawn = seat->alivePawns[0];
            seat->hasNextTurn = true;
            // Leaving the base is a single step, so the six becomes a 1 for the walk. The extra
            // turn is therefore set directly above and not read from this value.
            manager->diceSideThrown = 1;
            Log::Info("Revived a pawn");
            seat->state = State::Movement;
            // The walk out is part of this outcome. Left at the front of the queue, its event
            // would block the ones behind it.
            manager->TakeEvent(EventKind::Walked);
            break;
        }
        case EventKind::Walked:
            seat->selected_pawn = seat->alivePawns[0];
            seat->state = State::Movement;
            seat->hasNextTurn = manager->diceSideThrown == 6;
            break;
        case EventKind::ChoiceAwaited:
            if (outcome.value == 6) {
                seat->HightLightDeadPawns();
                seat->HighlightAlivePawns();
                RequestSound(seat->player_name, "Six", seat->notMute);
                seat->hasNextTurn = true;
            } else {
                seat->HighlightAlivePawns();
                seat->hasNextTurn = false;
            }
            seat->state = State::Selection;
            break;
        case EventKind::NoMove: {
            // A negative number means no pawn is concerned. The selection must precede HandOver,
            // which refits that pawn's square and then clears the selection.
            if (outcome.pawn >= 0) {
                seat->selected_pawn = manager->PawnOf({outcome.seat, outcome.pawn});
            }
            seat->stats.turnsWithoutMove =
                manager->match.seats[static_cast<std::size_t>(outcome.seat)].stats.turnsWithoutMove;
            seat->hasNextTurn = false;
            if (auto pass = manager->TakeEvent(EventKind::TurnPassed)) {
                manager->HandOver(*pass);
            }
            break;
        }
        default:
            Log::Error("A roll's outcome the board cannot show; the match stops here");
            break;
    }
}
