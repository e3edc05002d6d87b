/*
 * Decides what a seat does once the die has settled. `Roll` stores the value in the match
 * manager's `diceSideThrown` first, then this either puts the seat into movement or selection, or
 * passes the turn through `NextPlayer`. `hasNextTurn` records whether the value earns another
 * roll.
 */
#include "match/Dice.h"

#include "match/GameManger.h"
#include "match/MatchSound.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

// What the seat does with the value rolled: the first matching row of the roll outcome.
void Dice::RollOutcome() {
    GameManger* manager = GameManger::instance.Get();
    Player* seat = player;
    if (!manager || !seat) {
        return;
    }
    // Counted before anything moves between the two lists, so every branch judges the same
    // position.
    const std::size_t alive = seat->alivePawns.size();
    const std::size_t dead = seat->deadPawns.size();
    const bool six = manager->diceSideThrown == 6;

    auto passTurn = [&] {
        ++seat->stats.turnsWithoutMove;
        seat->hasNextTurn = false;
        manager->NextPlayer();
    };
    // Used with exactly one pawn alive, so it is chosen without asking the player.
    auto moveOnly = [&](bool extraRoll) {
        seat->selected_pawn = seat->alivePawns[0];
        if (seat->selected_pawn->HasLegalMove()) {
            seat->state = State::Movement;
            seat->hasNextTurn = extraRoll;
        } else {
            passTurn();
        }
    };

    if (alive == 0 && six) {
        RequestSound(seat->player_name, "Out", seat->notMute);
        const int pick = GetEngine().GetRandom().Range(0, static_cast<int>(dead));
        Pawn* pawn = seat->deadPawns[pick];
        pawn->isDead = false;
        seat->alivePawns.push_back(pawn);
        seat->deadPawns.erase(seat->deadPawns.begin() + pick);
        seat->selected_pawn = seat->alivePawns[0];
        seat->hasNextTurn = true;
        // The six is spent on bringing the pawn out, leaving a move of 1.
        manager->diceSideThrown = 1;
        Log::Info("Revived a pawn");
        seat->state = State::Movement;
    } else if (alive == 0) {
        passTurn();
    } else if (alive == 1 && !six) {
        moveOnly(false);
    } else if (alive == 1 && dead == 0) {
        // With pawns still dead, a six goes on to the selection below instead.
        moveOnly(true);
    } else if (six) {
        // A dead pawn makes a six playable even when no living pawn can move.
        if (seat->PlayerHasLegalMoves() || dead > 0) {
            seat->HightLightDeadPawns();
            seat->HighlightAlivePawns();
            RequestSound(seat->player_name, "Six", seat->notMute);
            seat->hasNextTurn = true;
            seat->state = State::Selection;
        } else {
            passTurn();
        }
    } else {
        if (seat->PlayerHasLegalMoves()) {
            seat->HighlightAlivePawns();
            seat->state = State::Selection;
            seat->hasNextTurn = false;
        } else {
            passTurn();
        }
    }
}
