/*
 * Puts a MatchSave onto a fresh board, turning seat, pawn and square numbers back into pointers.
 * Restore first stops the squares' tweens, resets the manager and pairs the seats, then writes the
 * saved values over the result: manager, seats and pawns, squares, and finally the random state
 * and the pending calls. The numbers are used as subscripts without a test, so the save must first
 * have passed MatchSnapshot::Check for this board.
 */
#include <set>

#include "match/Dice.h"
#include "match/GameManger.h"
#include "match/MatchSnapshot.h"
#include "match/MatchSound.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "match/Point.h"
#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace {

// Both numbers must lie within their lists; a -1 would become a huge subscript.
Pawn* PawnAt(const std::vector<Player*>& seats, const SavedPawnRef& ref) {
    return seats[static_cast<std::size_t>(ref.seat)]->pawns[static_cast<std::size_t>(ref.pawn)];
}

std::vector<Pawn*> PawnsOf(const Player& seat, const std::vector<int>& numbers) {
    std::vector<Pawn*> out;
    for (int p : numbers) {
        out.push_back(seat.pawns[static_cast<std::size_t>(p)]);
    }
    return out;
}

void RestorePawn(Pawn& pawn, const SavedPawn& saved) {
    pawn.start_index = saved.start_index;
    pawn.nextWaypointIndex = saved.nextWaypointIndex;
    // The flag is not in the save; it is derived from the index, so the two cannot disagree.
    pawn.isDead = saved.start_index == -1;
    pawn.canMove = saved.canMove;
    pawn.priority = saved.priority;
    Object* body = pawn.Owner();
    body->SetPosition(saved.position);
    body->localScale = saved.scale;
    // The marker is placed separately from the body because OnMarker compares the two positions.
    if (pawn.movePoint) {
        pawn.movePoint->SetPosition(saved.marker);
    }
    if (auto* tapArea = body->GetComponent<BoxCollider2D>()) {
        tapArea->enabled = saved.tappable;
    }
    if (pawn.highlight) {
        pawn.highlight->SetActive(saved.highlight);
    }
    if (pawn.uniqueHiglight) {
        pawn.uniqueHiglight->SetActive(saved.uniqueHighlight);
    }
}

}  // namespace

void MatchSnapshot::Restore(GameManger& manager, const std::vector<Player*>& seats,
                            const MatchSave& save, const std::vector<PlayerInfo>& choices,
                            SpritePtr boardPicture) {
    const std::vector<Point*> squares = Squares(seats);
    // What the fresh board scheduled for itself (the squares' lookup of the pawn they measure)
    // would act on the restored match; the save says what it found.
    for (const Point* square : squares) {
        Tween::KillAll(square->Owner());
    }
    // Reset and pairing come before the saved values, so that whatever they set in the same fields
    // is overwritten and not the other way round.
    manager.ResetMatchState();
    manager.PairSeats(seats, choices);
    manager.SetMatchClock(save.clock);
    manager.matchStartTime = save.start;
    // The save has no end time, so the end starts out equal to the start.
    manager.matchEndTime = save.start;
    manager.board_index = save.board;
    manager.players.clear();
    for (int s : save.players) {
        manager.players.push_back(seats[static_cast<std::size_t>(s)]->HandleAs<Player>());
    }
    manager.ranks.clear();
    for (std::size_t k = 0; k < save.ranks.size(); ++k) {
        Player* seat = seats[static_cast<std::size_t>(save.ranks[k])];
        manager.ranks.push_back(seat->HandleAs<Player>());
        if (seat->rankIcon) {
            // Place k takes icon k. With more ranked seats than icons, the seat keeps the sprite
            // it has, but the icon is still shown.
            if (k < manager.ranksIcons.size()) {
                seat->rankIcon->sprite = manager.ranksIcons[k];
            }
            seat->rankIcon->Owner()->SetActive(true);
        }
    }
    manager.index = save.index;
    Player* mover = seats[static_cast<std::size_t>(save.current)];
    manager.current_player = mover->HandleAs<Player>();
    manager.allowRoll = save.allowRoll;
    manager.diceSideThrown = save.diceSideThrown;
    manager.numberOfPlayers = save.numberOfPlayers;
    manager.numberOfAI = save.numberOfAI;
    manager.FindResultsPanel();
    manager.PaintBoard(std::move(boardPicture));

    for (std::size_t s = 0; s < seats.size(); ++s) {
        Player& seat = *seats[s];
        const SavedSeat& saved = save.seats[s];
        if (seat.turn_indicator) {
            seat.turn_indicator->SetActive(&seat == mover);
        }
        seat.notMute = saved.notMute;
        seat.state = saved.state;
        seat.hasNextTurn = saved.hasNextTurn;
        // A save waits for a roll or for a choice still to be made, so there is no chosen pawn to
        // bring back.
        seat.selected_pawn = nullptr;
        seat.stats = saved.stats;
        if (Dice* die = seat.GetDice()) {
            die->sixCounter = saved.sixCounter;
            die->ShowFace(saved.face);
        }
        // A seat out of play gets only the values above; its pawns and lists stay as the fresh
        // board has them.
        if (!saved.inPlay) {
            continue;
        }
        seat.deadPawns = PawnsOf(seat, saved.base);
        seat.alivePawns = PawnsOf(seat, saved.track);
        for (std::size_t p = 0; p < seat.pawns.size(); ++p) {
            RestorePawn(*seat.pawns[p], saved.pawns[p]);
        }
    }

    // One pawn's renderer is shared by all squares, or null when the save names no pawn.
    SpriteRenderer* measure = nullptr;
    if (save.firstPawn) {
        measure = PawnAt(seats, *save.firstPawn)->Owner()->GetComponent<SpriteRenderer>();
    }
    for (Point* square : squares) {
        square->playersInPoint.clear();
        square->players_count = 0;
        square->firstpawn = measure;
    }
    for (const SavedSquare& saved : save.squares) {
        Point* square = squares[static_cast<std::size_t>(saved.square)];
        std::set<PlayersColors> colours;
        for (const SavedPawnRef& ref : saved.pawns) {
            Pawn* pawn = PawnAt(seats, ref);
            // The saved order matters: the move rules take the first pawn as the owner of the
            // square.
            square->playersInPoint.push_back(pawn);
            colours.insert(pawn->player->player_color);
        }
        // Counts colours, not pawns: two pawns of one colour and one of another give 2.
        square->players_count = static_cast<int>(colours.size());
    }

    // Set after the reset, pairing and painting, so that any numbers drawn there do not shift the
    // saved sequence.
    manager.GetEngine().GetRandom().SetState(save.random);
    if (MatchSound* sound = MatchSound::sink.Get()) {
        sound->SetVoiceWait(static_cast<float>(save.voiceWait));
    }
    // Calls are scheduled last, when the state they act on is complete, each with the delay stored
    // in the save.
    for (double left : save.turnCalls) {
        manager.ScheduleTurnCall(mover, static_cast<float>(left));
    }
    // Tests presence, not value, so a stored 0 still schedules the roll.
    if (save.computerRoll) {
        manager.ScheduleAiRoll(mover, static_cast<float>(*save.computerRoll));
    }
    Log::Info("Resumed the saved match: " + ColorName(mover->player_color) + " to " +
              (mover->state == State::Selection ? "choose a pawn" : "roll"));
}
