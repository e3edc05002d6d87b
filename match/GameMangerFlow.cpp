#include <memory>

#include "match/Advertising.h"
#include "match/GameManger.h"
#include "match/MatchSaveFile.h"
#include "match/MatchSeating.h"
#include "match/Player.h"
#include "match/UIPlayer.h"
#include "match/online/OnlineRoom.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/ImageWidget.h"

std::vector<PlayerInfo> GameManger::ReadSeatWidgets() const {
    std::vector<PlayerInfo> choices;
    for (const Handle<UIPlayer>& widget : uIPlayers) {
        PlayerInfo info;
        if (const UIPlayer* seat = widget.Get()) {
            info.kind = !seat->isActive  ? SeatKind::Off
                        : seat->isPlayer ? SeatKind::Human
                                         : SeatKind::Computer;
            info.level = seat->level;
            if (seat->image && seat->image->sprite) {
                info.image = seat->image->sprite;
                info.playerName = info.image->name;
            }
        } else {
            Log::Error("Match start: a seat widget of the menu has gone; that seat stays out");
        }
        choices.push_back(std::move(info));
    }
    return choices;
}

void GameManger::StartGame() {
    if (boardLoad && !boardLoad->IsDone()) {
        Log::Info("Match start: the board is loading already");
        return;
    }
    // The menu shows a thumbnail of the chosen board; the match is played on its full picture.
    const auto chosen = static_cast<std::size_t>(board_index);
    if (board_index >= 0 && chosen < allBoards.size() && allBoards[chosen]) {
        board_sprite = allBoards[chosen];
    } else if (ImageWidget* widget = boardUI.Get()) {
        board_sprite = widget->sprite;
    }
    ReadPlayerSettings();
    // The menu and its seat widgets go with their scene before the load ends: what the match
    // needs of them is copied now.
    StartRoutine(LoadYourAsyncScene(ReadSeatWidgets()));
}

Routine GameManger::LoadYourAsyncScene(std::vector<PlayerInfo> choices) {
    // Named, not a temporary: a temporary that an await spans is not kept safely by every
    // compiler.
    const WaitForLoad loaded{boardLoad = GetEngine().LoadSceneAsync(boardScene)};
    co_await loaded;
    MatchSeating* seating = GetEngine().FindComponent<MatchSeating>();
    if (!seating) {
        Log::Error("Match start: the board scene has no seating list");
        co_return;
    }
    for (const Player* seat : seating->players) {
        Log::Info(ColorName(seat->player_color));
    }
    SetUpMatch(seating->players, choices, board_sprite);
}

void GameManger::RestartGame() {
    // A room's match is played once: its restart is the way back to the menu.
    if (online) {
        LoadMainScene();
        return;
    }
    StopAllRoutines();
    LeaveMatch();
    StartRoutine(ReloadGameAsync(playersInfo));
}

Routine GameManger::ReloadGameAsync(std::vector<PlayerInfo> choices) {
    const WaitForLoad loaded{boardLoad = GetEngine().LoadSceneAsync(boardScene)};
    co_await loaded;
    const std::vector<Player*> seats = GetEngine().FindComponents<Player>(true);
    Log::Info("Seats found: " + std::to_string(seats.size()));
    SetUpMatch(seats, choices, board_sprite);
}

void GameManger::LeaveMatch() {
    StopAllRoutines();
    boardLoad = {};
    players.clear();
    current_player = {};
    allowRoll = false;
}

void GameManger::LoadMainScene() {
    LeaveMatch();
    if (online) {
        // The room is left; the local match saved before it stays for "Continue".
        OnlineRoom::Of(GetEngine()).Leave();
        online.reset();
    } else {
        // A match left for the menu is not resumed.
        SavedMatch().Remove();
    }
    numberOfPlayers = 4;
    numberOfAI = 0;
    GetEngine().SetTimeScale(1);
    GetEngine().LoadScene(mainMenuScene);
    if (Advertising* ads = Advertising::Current(); ads && ads->BannerLoaded()) {
        ads->ShowBanner();
    }
}

void GameManger::ContinueGame() {
    LoadBoardFor(resumeRequested, "Continue");
}

void GameManger::PlayOnline() {
    LoadBoardFor(onlineRequested, "Online room");
}

void GameManger::LoadBoardFor(bool& request, const std::string& what) {
    if (boardLoad && !boardLoad->IsDone()) {
        Log::Info(what + ": the board is loading already");
        return;
    }
    // Nothing of a match in play acts or is saved while the board loads again.
    LeaveMatch();
    request = true;
    boardLoad = GetEngine().LoadSceneAsync(boardScene);
}

void GameManger::LoadGame() {
    GetEngine().LoadScene(mainMenuScene);
}
