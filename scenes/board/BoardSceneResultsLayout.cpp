/*
 * Sizes the results card by the number of ranked seats and places its parts from the top edge
 * down, once, on the first update that finds the match over.
 */
#include "scenes/board/BoardSceneResultsLayout.h"

#include <algorithm>

#include "match/GameManger.h"
#include "match/rules/HouseRules.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/ImageWidget.h"

void BoardSceneResultsLayout::Fit(int rows, bool withRules) {
    rows = std::clamp(rows, 1, static_cast<int>(slots.size()));
    const float extra = withRules ? rulesSpace : 0;
    // Two rows without rules give 170 + 232 + 140 = 542: the top edge is at 271, the row centres
    // at 43 and -73, the buttons at -197.
    const float height = titleSpace + rowStep * static_cast<float>(rows) + buttonSpace + extra;
    const float top = height / 2;
    card->size.y = height;
    title->localPosition.y = top - 64;
    if (winner) {
        winner->localPosition.y = top - 122;
    }
    for (std::size_t k = 0; k < slots.size(); ++k) {
        slots[k]->localPosition.y = top - titleSpace - rowStep * (static_cast<float>(k) + 0.5f);
    }
    // The offset is local to the button: 51 without the extra space, 83 with it.
    if (rules) {
        // Between the last row and the buttons (it hangs from the first button).
        rules->localPosition.y = (buttonSpace + extra) / 2 - 19;
    }
    for (Object* button : buttons) {
        button->localPosition.y = -top + buttonSpace / 2 + 4;
    }
}

[[gnu::hot]] void BoardSceneResultsLayout::Update() {
    const GameManger* manager = GameManger::instance.Get();
    if (fitted || !manager || !manager->gameOver) {
        return;
    }
    fitted = true;
    // The extra room is kept only when the match's rules differ from a default HouseRules.
    Fit(static_cast<int>(manager->ranks.size()), !(manager->match.rules == rules::HouseRules{}));
}
