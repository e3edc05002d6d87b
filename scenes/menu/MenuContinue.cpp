/*
 * Decides once, in Start, whether the saved match loads. Only then does the resume button show,
 * with the start button moved and narrowed beside it, and a tap locks both buttons before the
 * manager continues the match.
 */
#include "scenes/menu/MenuContinue.h"

#include <array>

#include "match/GameManger.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "scenes/board/BoardSceneResume.h"

void MenuContinue::Start() {
    GameManger* manager = GameManger::instance.Get();
    const bool resumable =
        manager && data && BoardSceneResume::Load(manager->SavedMatch(), *data).has_value();
    button->Owner()->SetActive(resumable);
    if (!resumable) {
        return;
    }
    start->Owner()->localPosition.x = startX;
    start->size.x = width;
    button->onClick = [controls = std::array{start, button}] {
        // One board load per tap: neither control takes a second one meanwhile.
        for (ButtonWidget* control : controls) {
            control->interactable = false;
        }
        // The manager is looked up at the tap, not captured in Start.
        if (GameManger* live = GameManger::instance.Get()) {
            live->ContinueGame();
        }
    };
}
