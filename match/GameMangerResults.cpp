#include "match/GameManger.h"
#include "match/MatchSaveFile.h"
#include "match/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"

// The match is over: taps stop, the pause control goes, the results panel shows the ranks.
void GameManger::EndMatch() {
    gameOver = true;
    matchEndTime = MatchClock();
    // A finished match is not resumed (an online room's leaves the local save alone).
    if (!online) {
        SavedMatch().Remove();
    }
    if (Object* pause = GetEngine().FindWithTag("pause")) {
        pause->SetActive(false);
    }
    if (Object* panel = gameOverMenu.Get()) {
        panel->SetActive(true);
    }
    // Slots are listed in creation order, which is the panel's order, first place first.
    const std::vector<Object*> slots = GetEngine().FindAllWithTag("rank");
    for (std::size_t k = 0; k < ranks.size() && k < slots.size(); ++k) {
        const Player* seat = ranks[k].Get();
        if (!seat) {
            continue;
        }
        if (Object* nameSlot = slots[k]->Child(1)) {
            if (auto* label = nameSlot->GetComponent<TextLabel>()) {
                FixCharacterName(seat->player_name, label);
            }
        }
        if (Object* portraitSlot = slots[k]->Child(0)) {
            if (auto* picture = portraitSlot->GetComponent<ImageWidget>()) {
                picture->sprite = nullptr;
                for (const SpritePtr& portrait : allCharacters) {
                    if (portrait && portrait->name == seat->player_name) {
                        picture->sprite = portrait;
                        break;
                    }
                }
            }
        }
    }
    if (onMatchOver) {
        onMatchOver();
    }
}
