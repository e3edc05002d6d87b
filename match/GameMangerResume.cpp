#include <algorithm>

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
    ResetMatchState();
    PairSeats(seats, choices);
    BeginMatch(seats);
    match = save.match;
    // The squares measure a stack by the first seat's first pawn, which they look up half a
    // second into a match: a match resumed later has it at once (and the fresh board's own
    // lookup is called off), one resumed earlier looks it up as a new match does.
    const auto firstSeat = std::find_if(match.seats.begin(), match.seats.end(),
                                        [](const rules::SeatState& s) { return s.InPlay(); });
    const Pawn* first = firstSeat == match.seats.end()
                            ? nullptr
                            : PawnOf({static_cast<int>(firstSeat - match.seats.begin()), 0});
    if (save.clock - save.start >= Point::FirstPawnDelay && first) {
        for (const Player* seat : seats) {
            for (Object* waypoint : seat->waypoints) {
                if (Point* square = waypoint ? waypoint->GetComponent<Point>() : nullptr) {
                    Tween::KillAll(square->Owner());
                    square->firstpawn = first->Owner()->GetComponent<SpriteRenderer>();
                }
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
