#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "match/Dice.h"
#include "match/GameManger.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "match/UIPlayer.h"
#include "menus/EndMenu.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/ImageWidget.h"
#include "scenes/ManagerObjects.h"
#include "scenes/SceneRegistry.h"
#include "tests/engine/HeadlessEngine.h"
#include "tests/match/SeatList.h"

// A seat as a menu leaves it: off, or a human or computer seat with a character key.
struct MenuSeat {
    bool on = false;
    bool ai = false;
    std::string character;
};

inline MenuSeat Human(const std::string& key) {
    return {true, false, key};
}
inline MenuSeat Computer(const std::string& key) {
    return {true, true, key};
}
inline MenuSeat Off() {
    return {};
}

// The match manager's flow between a menu scene and the real board scene in the headless
// engine. The menu scene here is a stand-in that holds what the flow reads of a main menu:
// the managers, four seat widgets with their portraits, three board objects and the board
// widget, handed to the match manager as the menu hands them.
struct MenuFlow {
    explicit MenuFlow(std::uint64_t seed = 1) : host(seed) {
        std::string error;
        data = ManagerObjects::Load(LUDO_ASSETS_DIR, &error);
        EXPECT_TRUE(data) << error;
        EXPECT_TRUE(RegisterScenes(host.engine, {}, &error)) << error;
        host.engine.RegisterScene(GameManger::mainMenuScene,
                                  [this](Scene& scene) { BuildMenu(scene); });
        host.engine.LoadScene(GameManger::mainMenuScene);
        host.Frames(2);
    }

    void BuildMenu(Scene& scene) {
        ManagerObjects::Create(scene, *data);
        seatWidgets.clear();
        for (int k = 0; k < 4; ++k) {
            Object* o = scene.CreateObject("MenuSeat-" + std::to_string(k));
            auto* seat = o->AddComponent<UIPlayer>();
            seat->isActive = true;
            seat->image = scene.CreateObject("MenuSeat-" + std::to_string(k) + "-Portrait", o)
                              ->AddComponent<ImageWidget>();
            seatWidgets.push_back(seat);
        }
        boards.clear();
        for (int k = 0; k < 3; ++k) {
            boards.push_back(scene.CreateObject("MenuBoard-" + std::to_string(k)));
        }
        boardWidget = scene.CreateObject("MenuBoardPicture")->AddComponent<ImageWidget>();
        scene.CreateObject("MenuStart")->tag = GameManger::bigButtonTag;
    }

    GameManger& Manager() const { return *GameManger::instance.Get(); }
    Engine& GetEngine() { return host.engine; }
    double Now() const { return host.engine.GetTime().time; }
    std::string SceneName() { return host.engine.ActiveScene().Name(); }
    Object* Named(const std::string& name) const { return host.engine.FindByName(name, true); }

    // Make the menu's choices (seats in seat order, board of the carousel) and hand the
    // widgets to the match manager, with the counts of the seats that are on.
    void Choose(const std::vector<MenuSeat>& seats, int board = 0) {
        ASSERT_EQ(SceneName(), GameManger::mainMenuScene);
        GameManger& manager = Manager();
        Assets& assets = host.engine.GetAssets();
        manager.uIPlayers.clear();
        manager.numberOfPlayers = 0;
        manager.numberOfAI = 0;
        for (std::size_t k = 0; k < seats.size(); ++k) {
            UIPlayer* widget = seatWidgets[k];
            widget->isActive = seats[k].on;
            widget->isPlayer = !seats[k].ai;
            const CharacterData* character = data->game.FindCharacter(seats[k].character);
            widget->image->sprite =
                character ? assets.LoadSprite(character->portrait, 256) : manager.blank;
            if (seats[k].on) {
                ++(seats[k].ai ? manager.numberOfAI : manager.numberOfPlayers);
            }
            manager.uIPlayers.push_back(widget->HandleAs<UIPlayer>());
        }
        manager.allBoardsObj.clear();
        for (Object* o : boards) {
            manager.allBoardsObj.push_back(o->GetHandle());
        }
        manager.board_index = board;
        manager.ChangeBoard();
        boardWidget->sprite = assets.LoadSprite(data->game.boards[board].picture);
        manager.boardUI = boardWidget->HandleAs<ImageWidget>();
    }

    // Tap the menu's start: the board loads in the background and the match is set up on it.
    void Start() {
        Manager().StartGame();
        ExpectMatchReady();
    }

    // Wait until a load has brought a board whose match is set up.
    void ExpectMatchReady() {
        for (int frame = 0; frame < 120 && !MatchReady(); ++frame) {
            host.Frames(1);
        }
        ASSERT_TRUE(MatchReady()) << "no match was set up on a board scene";
    }

    bool MatchReady() {
        EndMenu* menu = EndMenu::instance.Get();
        return SceneName() == GameManger::boardScene && menu && Manager().current_player &&
               Manager().current_player->Owner()->GetScene() == &host.engine.ActiveScene();
    }

    // The board scene's seats in seating order.
    std::vector<Player*> BoardSeats() const { return EndMenu::instance->players; }

    // Play 60 Hz frames until the condition holds (asked once a frame) or time is up.
    template <class Condition>
    bool PlayUntil(Condition condition, double maxSeconds) {
        const double until = Now() + maxSeconds;
        for (;;) {
            if (condition()) {
                return true;
            }
            if (Now() >= until) {
                return false;
            }
            host.Frames(1);
        }
    }

    // Play the human seats as a person would: roll when it is their turn, then take the first
    // marked pawn. Call once a frame.
    void DriveHumans() {
        Player* seat = Manager().current_player.Get();
        if (!seat || seat->isAi || Manager().gameOver) {
            return;
        }
        Input& input = host.engine.GetInput();
        if (Manager().allowRoll) {
            input.TapObject(*seat->GetDice()->Owner());
            return;
        }
        for (Pawn* pawn : seat->pawns) {
            if (pawn->highlight->ActiveSelf() || pawn->uniqueHiglight->ActiveSelf()) {
                input.TapObject(*pawn->Owner());
                return;
            }
        }
    }

    HeadlessEngine host;
    std::shared_ptr<const SceneData> data;
    std::vector<UIPlayer*> seatWidgets;
    std::vector<Object*> boards;
    ImageWidget* boardWidget = nullptr;
};
