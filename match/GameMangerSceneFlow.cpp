/*
 * Moves between the board scene and the main menu: replay, leave or continue. Each path first
 * stops the manager's routines, so nothing started for the old board runs on into the next scene.
 */
#include "match/Advertising.h"
#include "match/GameManger.h"
#include "match/MatchSaveFile.h"
#include "match/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"

void GameManger::RestartGame() {
    // Must come before StartRoutine, or it would stop the new reload too.
    StopAllRoutines();
    StartRoutine(ReloadGameAsync());
}

Routine GameManger::ReloadGameAsync() {
    std::shared_ptr<SceneLoad> load = GetEngine().LoadSceneAsync("BoardScene");
    while (!load->IsDone()) {
        co_await NextFrame{};
    }
    // The seats belong to the new scene, so they are looked up only after the load is done.
    std::vector<Player*> seats = GetEngine().FindComponents<Player>();
    Log::Info(std::to_string(seats.size()));
    // A copy is passed because PairSeats clears playersInfo while it still reads the choices.
    SetUpMatch(seats, std::vector<PlayerInfo>(playersInfo), board_sprite);
}

void GameManger::LoadMainScene() {
    StopAllRoutines();
    // A match left for the menu is not resumed.
    SavedMatch().Remove();
    numberOfPlayers = 4;
    numberOfAI = 0;
    GetEngine().SetTimeScale(1);
    GetEngine().LoadScene("MainMenu");
    if (Advertising* adverts = Advertising::Current(); adverts && adverts->BannerLoaded()) {
        adverts->ShowBanner();
    }
}

void GameManger::ContinueGame() {
    StopAllRoutines();
    // Nothing of the match in play acts or is saved while the board loads again.
    players.clear();
    current_player = {};
    allowRoll = false;
    resumeRequested = true;
    GetEngine().LoadSceneAsync("BoardScene");
}
