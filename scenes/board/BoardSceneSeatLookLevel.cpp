#include "scenes/board/BoardSceneSeatLookLevel.h"

#include "match/Player.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/TextLabel.h"

const char* BoardSceneSeatLookLevel::TextFor(const Player& seat, bool shownBadge) {
    return shownBadge && seat.isAi ? rules::LevelName(seat.level) : "";
}

[[gnu::hot]] void BoardSceneSeatLookLevel::LayOut() {
    if (!seat || !badge) {
        return;
    }
    const char* text = TextFor(*seat, badge->ActiveInHierarchy());
    if (text == shownText) {
        return;
    }
    shownText = text;
    if (TextLabel* shown = label.Get(*Owner())) {
        shown->text = text;
    }
}
