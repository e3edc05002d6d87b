#include "match/Dice.h"
#include "match/GameManger.h"
#include "match/MatchSave.h"
#include "match/MatchSound.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "match/Point.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/tween/Tween.h"

void GameManger::ResumeMatch(const std::vector<Player*>& seats, const MatchSave& save,
                             const std::vector<PlayerInfo>& choices, SpritePtr boardPicture) {
    // What the fresh board scheduled for itself (the squares' lookup of the pawn they measure)
    // would act on the match put back; the save says what it found.
    const Pawn* measure = nullptr;
    ResetMatchState();
    PairSeats(seats, choices);
    BeginMatch(seats);
    match = save.match;
    if (save.measure) {
        measure = PawnOf(*save.measure);
    }
    for (const Player* seat : seats) {
        for (Object* waypoint : seat->waypoints) {
            if (Point* square = waypoint ? waypoint->GetComponent<Point>() : nullptr) {
                Tween::KillAll(square->Owner());
                square->firstpawn =
                    measure ? measure->Owner()->GetComponent<SpriteRenderer>() : nullptr;
            }
        }
    }
    SetMatchClock(save.clock);
    matchStartTime = save.start;
    matchEndTime = save.start;
    board_index = save.board;
    FindResultsPanel();
    PaintBoard(std::move(boardPicture));
    ShowMatch();
    for (std::size_t s = 0; s < seats.size() && s < save.faces.size(); ++s) {
        if (Dice* die = seats[s]->GetDice()) {
            die->ShowFace(save.faces[s]);
        }
    }
    GetEngine().GetRandom().SetState(save.random);
    if (MatchSound* sound = MatchSound::sink.Get()) {
        sound->SetVoiceWait(static_cast<float>(save.voiceWait));
    }
    Player* mover = current_player.Get();
    for (double left : save.turnCalls) {
        ScheduleTurnCall(mover, static_cast<float>(left));
    }
    if (save.computerRoll) {
        ScheduleAiRoll(mover, static_cast<float>(*save.computerRoll));
    }
    Log::Info("Resumed the saved match: " + ColorName(mover->player_color) + " to " +
              (mover->state == State::Selection ? "choose a pawn" : "roll"));
}

void GameManger::SetVoice(Player* seat, bool on) {
    seat->notMute = on;
    if (const int s = SeatNumber(seat); s >= 0 && s < static_cast<int>(match.seats.size())) {
        match.seats[static_cast<std::size_t>(s)].voice = on;
    }
}
