#include "match/GameManger.h"
#include "match/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

void GameManger::SetUpOnlineMatch(const std::vector<Player*>& seats,
                                  const std::vector<PlayerInfo>& choices, SpritePtr boardPicture) {
    ResetMatchState();
    allowRoll = true;
    if (!PairSeats(seats, choices)) {
        return;
    }
    // The rules' board is made from this scene's seats; the room's match is put on it after.
    BeginMatch(seats);
    FindResultsPanel();
    PaintBoard(std::move(boardPicture));
    ranks.clear();
}

void GameManger::ShowOnlineMatch(const rules::Match& standing) {
    StopAllRoutines();
    match = standing;
    ShowMatch();
    if (gameOver) {
        EndMatch();
    }
}
