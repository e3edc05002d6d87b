#include "scenes/menu/MenuSeatView.h"

#include <string>
#include <utility>

#include "match/GameManger.h"
#include "match/UIPlayer.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/Translator.h"

void MenuSeatView::Update() {
    if (!seat) {
        return;
    }
    if (namePicture) {
        namePicture->sprite = seat->char_name;
        // An empty picture would draw the missing-picture placeholder.
        namePicture->displayAlpha = seat->char_name ? 1.f : 0.f;
    }
    if (card) {
        card->displayAlpha = seat->isActive ? 1.f : 0.45f;
    }
    if (kind) {
        // A computer seat's level control says what it is; without one the card says "CPU".
        kind->text = seat->isActive && !seat->isPlayer && !level ? Tr("CPU") : "";
    }
    if (level) {
        const bool computer = seat->isActive && !seat->isPlayer;
        level->Owner()->SetActive(computer);
        if (Object* caption = level->Owner()->Child(0); caption && computer) {
            if (auto* label = caption->GetComponent<TextLabel>()) {
                // Written again only when the level or the language changes.
                std::string shown = TrIn("level", rules::LevelName(seat->level));
                if (label->text != shown) {
                    label->text = std::move(shown);
                }
            }
        }
    }
    if (onControl) {
        onControl->SetActive(!seat->isActive);
    }
    if (offControl) {
        offControl->SetActive(seat->isActive);
        // With two seats on, the off control shows faded: the menu keeps two seats on.
        const GameManger* manager = GameManger::instance.Get();
        const bool atLeast = manager && manager->numberOfPlayers + manager->numberOfAI < 3;
        if (auto* widget = offControl->GetComponent<ImageWidget>()) {
            widget->displayAlpha = atLeast ? 0.45f : 1.f;
        }
    }
}
