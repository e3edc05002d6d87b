/*
 * Polls the race's end flag and the back key each frame, and sends both exits, menu and replay,
 * through one shared latch.
 */
#include "scenes/race/RaceSceneFlow.h"

#include "extras/GameControl.h"
#include "match/GameManger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "scenes/race/RaceScene.h"

void RaceSceneFlow::Back() {
    // One way out: a second press before the menu has loaded changes nothing.
    if (!leaving) {
        leaving = true;
        GetEngine().LoadScene(GameManger::mainMenuScene);
    }
}

void RaceSceneFlow::Replay() {
    if (!leaving) {
        leaving = true;
        GetEngine().LoadScene(RaceScene::sceneName);
    }
}

void RaceSceneFlow::Update() {
    // Testing the card's own state makes the swap from hint to card run once, not every frame.
    if (GameControl::gameOver && winCard && !winCard->ActiveSelf()) {
        winCard->SetActive(true);
        if (hint) {
            hint->SetActive(false);
        }
    }
    if (GetEngine().GetInput().WasKeyPressed(Key::Back)) {
        Back();
    }
}
