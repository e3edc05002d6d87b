/*
 * Guards the in-match menu's actions by which panel is showing and by one latch, leaving. Restart
 * and BackToMain set the latch and nothing here clears it, so the first of them wins. Update sends
 * the back key to the topmost open panel, or opens the pause panel if none is open.
 */
#include "scenes/board/BoardSceneMenuControl.h"

#include "menus/EndMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"

void BoardSceneMenuControl::OpenPause() {
    // An open panel means the match is already paused, so a second tap does not call PauseGame
    // again.
    if (leaving || !menu || pausePanel->ActiveSelf()) {
        return;
    }
    menu->PauseGame();
    pausePanel->SetActive(true);
}

void BoardSceneMenuControl::Resume() {
    if (leaving || !menu || !pausePanel->ActiveSelf()) {
        return;
    }
    pausePanel->SetActive(false);
    menu->ResumeGame();
}

void BoardSceneMenuControl::Restart() {
    if (leaving || !menu) {
        return;
    }
    leaving = true;
    if (pausePanel->ActiveSelf()) {
        // The reloaded match needs game time to run.
        menu->ResumeGame();
    }
    menu->Restart();
}

void BoardSceneMenuControl::BackToMain() {
    if (leaving || !menu) {
        return;
    }
    leaving = true;
    if (pausePanel->ActiveSelf()) {
        menu->SetVolumeAndMusic();
    }
    menu->BackToMain();
}

[[gnu::hot]] void BoardSceneMenuControl::Update() {
    if (!GetEngine().GetInput().WasKeyPressed(Key::Back) || leaving) {
        return;
    }
    // "How to play" lies over the pause panel: the key closes it first.
    if (Object* help = GetEngine().FindByName("HowToPlay"); help && help->ActiveSelf()) {
        // One press closes one layer: after the help, the next press reaches the panel beneath it.
        help->SetActive(false);
    } else if (resultsPanel && resultsPanel->ActiveSelf()) {
        resultsPanel->SetActive(false);
    } else if (pausePanel->ActiveSelf()) {
        Resume();
    } else {
        OpenPause();
    }
}
