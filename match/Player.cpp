/*
 * Runs one seat of the match. Update drives whatever the state asks for: the selected pawn's walk
 * or the choice of a pawn. deadPawns and alivePawns hold the pawns in the base and on the track,
 * while pawns keeps the full, steady list that numbering and counting rely on. Highlights are put
 * on for a human seat's choice and cleared once a pawn is chosen.
 */
#include "match/Player.h"

#include <algorithm>

#include "match/Dice.h"
#include "match/GameManger.h"
#include "match/Pawn.h"
#include "match/Point.h"
#include "match/rules/MatchRules.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/tween/Tween.h"

Vec3 Player::OffsetFor(PlayersColors color) {
    switch (color) {
        case PlayersColors::Red:
            return {-1, 1, 0};
        case PlayersColors::Green:
            return {-1, -1, 0};
        case PlayersColors::Blue:
            return {1, -1, 0};
        case PlayersColors::Yellow:
            return {1, 1, 0};
    }
    return {};
}

void Player::Start() {
    pawnsOffset = OffsetFor(player_color);
    // Copies the base list before any pawn leaves it, which fixes the order saves use as pawn
    // numbers. A list already filled is kept.
    if (pawns.empty()) {
        pawns = deadPawns;
    }
}

[[gnu::hot]] void Player::Update() {
    // Land sets the state back to Idle and clears selected_pawn, which ends these calls.
    if (state == State::Movement) {
        if (selected_pawn) {
            selected_pawn->Move();
        }
    } else if (state == State::Selection) {
        SelectPawn();
    }
}

bool Player::PlayerHasLegalMoves() const {
    const GameManger* manager = GameManger::instance.Get();
    // SeatNumber is -1 without a manager, and the rules are asked only for a seat of 0 or more.
    const int seat = SeatNumber();
    return manager && seat >= 0 &&
           rules::HasTrackMove(manager->matchBoard, manager->match, seat, manager->diceSideThrown);
}

int Player::SeatNumber() const {
    const GameManger* manager = GameManger::instance.Get();
    return manager ? manager->SeatNumber(this) : -1;
}

void Player::HighlightAlivePawns() {
    if (isAi) {
        return;
    }
    for (Pawn* pawn : alivePawns) {
        if (!pawn->HasLegalMove()) {
            continue;
        }
        // Reaching the finish or the home column gets the special marker, and a pawn shows one
        // marker or the other, not both.
        if (pawn->CanWin() || pawn->CanEnterHome()) {
            if (pawn->uniqueHiglight) {
                pawn->uniqueHiglight->SetActive(true);
            }
        } else {
            if (pawn->highlight) {
                pawn->highlight->SetActive(true);
            }
            Tween::Scale(pawn->Owner(), Vec3::One(pawn->player_original_scale), 0);
        }
    }
}

// Marks base pawns without asking whether they may move, so the caller must have checked that the
// die lets them out.
void Player::HightLightDeadPawns() {
    if (isAi) {
        return;
    }
    for (Pawn* pawn : deadPawns) {
        if (pawn->highlight) {
            pawn->highlight->SetActive(true);
        }
    }
}

void Player::StopHighlight() {
    if (isAi) {
        return;
    }
    for (Pawn* pawn : deadPawns) {
        if (pawn->highlight) {
            pawn->highlight->SetActive(false);
        }
    }
    for (Pawn* pawn : alivePawns) {
        if (pawn->uniqueHiglight) {
            pawn->uniqueHiglight->SetActive(false);
        }
        if (pawn->highlight) {
            pawn->highlight->SetActive(false);
        }
        // Lets the square lay out its pawns again after the choice. A pawn just brought out is
        // already in alivePawns but still at index -1, so it has no square and is skipped.
        if (Point* square = pawn->PointAt(pawn->start_index)) {
            square->AfterSelectFitInPoint();
        }
    }
}

void Player::RemovePlayer() {
    for (Pawn* pawn : deadPawns) {
        pawn->Owner()->SetActive(false);
    }
    deadPawns.clear();
    if (GameManger* manager = GameManger::instance.Get()) {
        // Shrinks the manager's turn list, so a loop over that list must not keep an iterator
        // across this call.
        std::erase_if(manager->players, [this](const Handle<Player>& h) { return h.Is(this); });
        if (image) {
            image->sprite = manager->blank;
        }
    }
}

// Counts over pawns because finished ones are in neither of the other two lists.
int Player::FinishedPawns() const {
    return static_cast<int>(
        std::count_if(pawns.begin(), pawns.end(), [](const Pawn* p) { return p->IsFinished(); }));
}

// Searches the children on each call and may find no die, so callers test the result.
Dice* Player::GetDice() const {
    return Owner()->GetComponentInChildren<Dice>();
}
