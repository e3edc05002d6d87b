/*
 * Watches for the end of the race and for the back key each frame. The first frame that finds the
 * race over swaps the hint for the win card and shows the banner; leaving, by either way out,
 * loads a scene once.
 */
#include "scenes/race/RaceSceneFlow.h"

#include "extras/GameControl.h"
#include "match/GameManger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/Translator.h"
#include "scenes/WinBanner.h"
#include "scenes/race/RaceScene.h"

void RaceSceneFlow::Back() {
    // One way out: a second press before the menu has loaded changes nothing.
    if (!leaving) {
        leaving = true;
        GetEngine().LoadScene(GameManger::mainMenuScene);
    }
}

void RaceSceneFlow::Replay() {
    // Shares its flag with Back, so whichever is pressed first decides where to go.
    if (!leaving) {
        leaving = true;
        GetEngine().LoadScene(RaceScene::sceneName);
    }
}

void RaceSceneFlow::ShowWinner() {
    if (!banner) {
        return;
    }
    // The win text says which player; the banner says which character.
    const Object* text = GetEngine().FindByName("WhoWinsText", true);
    const auto* label = text ? text->GetComponent<TextLabel>() : nullptr;
    // The winner is read from the label, so this text must match the one written there. Any other
    // text, or no label, counts as the first player.
    const std::size_t k = label && label->text == Tr("Player 2 Wins") ? 1 : 0;
    banner->Show(portraits[k], Tr("{name} wins the race!", {{"name", names[k]}}));
}

void RaceSceneFlow::Update() {
    // Showing the card makes this condition false, so the banner is started once and not every
    // frame.
    if (GameControl::gameOver && winCard && !winCard->ActiveSelf()) {
        winCard->SetActive(true);
        if (hint) {
            hint->SetActive(false);
        }
        ShowWinner();
    }
    if (GetEngine().GetInput().WasKeyPressed(Key::Back)) {
        Back();
    }
}
