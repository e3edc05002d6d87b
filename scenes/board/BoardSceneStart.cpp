/*
 * Starts a match from a prepared list of seats, without any menu choices. Start only launches a
 * routine, which waits one frame, turns each seat choice into a PlayerInfo while counting humans
 * and computers, and hands the result to the match manager. The data pointer must be set before
 * the routine resumes.
 */
#include "scenes/board/BoardSceneStart.h"

#include "match/GameManger.h"
#include "match/Player.h"
#include "match/PlayerInfo.h"
#include "menus/EndMenu.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scenes/ManagerObjects.h"

void BoardSceneStart::Start() {
    StartRoutine(StartMatch());
}

Routine BoardSceneStart::StartMatch() {
    // The setup relies on the seats, dice and squares having run their own start steps.
    co_await NextFrame{};
    GameManger* manager = GameManger::instance.Get();
    EndMenu* menu = EndMenu::instance.Get();
    if (!manager || !menu) {
        Log::Error("Board scene: no match manager or in-match menu to start the match with");
        co_return;
    }
    Assets& assets = GetEngine().GetAssets();
    std::vector<PlayerInfo> choices;
    // The loop below only adds to these counts, so they have to begin at zero.
    manager->numberOfPlayers = 0;
    manager->numberOfAI = 0;
    for (const SeatChoice& seat : seats) {
        PlayerInfo info;
        info.kind = seat.kind;
        info.level = seat.level;
        if (seat.On()) {
            info.playerName = seat.character;
            if (const CharacterData* character = data->game.FindCharacter(seat.character)) {
                info.image = assets.LoadSprite(character->portrait, 256);
            }
            ++(seat.kind == SeatKind::Computer ? manager->numberOfAI : manager->numberOfPlayers);
        }
        // Seats that are off are passed on too but not counted: two humans, one computer and one
        // off give four choices with counts 2 and 1.
        choices.push_back(std::move(info));
    }
    manager->board_sprite = assets.LoadSprite(data->game.boards.front().picture);
    for (const Player* seat : menu->players) {
        Log::Info(ColorName(seat->player_color));
    }
    manager->SetUpMatch(menu->players, choices, manager->board_sprite);
}
