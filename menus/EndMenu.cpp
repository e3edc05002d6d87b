/*
 * Runs the in-match menu: it shows the chosen board, pauses and resumes game time around the sound
 * sliders, and leaves the match for a restart or the main menu. Both exits record their choice in
 * the manager's isRestart before LeaveAfterAdvert, which reads it to pick the next scene. The
 * slider methods pass their work on to SoundSliders.
 */
#include "menus/EndMenu.h"

#include "match/Advertising.h"
#include "match/GameManger.h"
#include "match/Player.h"
#include "menus/SoundSliders.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/ui/SliderWidget.h"

void EndMenu::Awake() {
    SingleInstance<EndMenu>::Claim(this, instance);
}

void EndMenu::Start() {
    gameManger = GameManger::instance;
    for (Object* shown : AllBoards) {
        shown->SetActive(false);
    }
    const int chosen = gameManger ? gameManger->board_index : 0;
    // An index outside the list leaves all boards hidden.
    if (chosen >= 0 && chosen < static_cast<int>(AllBoards.size())) {
        AllBoards[static_cast<std::size_t>(chosen)]->SetActive(true);
    }
}

void EndMenu::OnDestroy() {
    // Only the live menu clears the handle, so a duplicate being destroyed does not unregister it.
    if (instance.Is(this)) {
        instance = {};
    }
}

void EndMenu::PauseGame() {
    // The sliders must take the stored volumes first, because their values are read and applied
    // just below.
    InitialVandM();
    if (volume) {
        ChangeVolume(volume->Value());
    }
    if (music) {
        CHangeMusic(music->Value());
    }
    GetEngine().SetTimeScale(0);
}

void EndMenu::ResumeGame() {
    SetVolumeAndMusic();
    GetEngine().SetTimeScale(1);
}

void EndMenu::Restart() {
    GameManger* manager = gameManger.Get();
    if (!manager) {
        return;
    }
    manager->isRestart = true;
    manager->index = 0;
    for (const Handle<Player>& finished : manager->ranks) {
        if (const Player* seat = finished.Get()) {
            // Seats in ranks are added back to the counts by kind: one finished human and two
            // finished computer seats add 1 and 2.
            ++(seat->isAi ? manager->numberOfAI : manager->numberOfPlayers);
        }
    }
    LeaveAfterAdvert(*manager);
}

void EndMenu::BackToMain() {
    GameManger* manager = gameManger.Get();
    if (!manager) {
        return;
    }
    manager->index = 0;
    manager->isRestart = false;
    LeaveAfterAdvert(*manager);
}

void EndMenu::LeaveAfterAdvert(GameManger& manager) {
    // While the advert shows, the board behind it must not play on.
    manager.LeaveMatch();
    if (Advertising* ads = Advertising::Current(); ads && ads->InterstitialLoaded()) {
        // No scene is loaded on this path; isRestart keeps the choice for when the advert is over.
        ads->ShowInterstitial();
    } else if (manager.isRestart) {
        manager.RestartGame();
    } else {
        manager.LoadMainScene();
    }
}

void EndMenu::InitialVandM() {
    SoundSliders::InitialVandM(gameManger.Get(), volume, music);
}

void EndMenu::SetVolumeAndMusic() {
    SoundSliders::SetVolumeAndMusic(gameManger.Get(), volume, music);
}

void EndMenu::ChangeVolume(float v) {
    SoundSliders::ChangeVolume(v);
}

void EndMenu::CHangeMusic(float v) {
    SoundSliders::CHangeMusic(v);
}
