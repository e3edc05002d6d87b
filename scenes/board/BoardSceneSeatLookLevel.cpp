/*
 * Writes a computer seat's level into its text label, doing so again only when the text or the
 * translator's generation differs from the last write.
 */
#include "scenes/board/BoardSceneSeatLookLevel.h"

#include "match/Player.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/Translator.h"

const char* BoardSceneSeatLookLevel::TextFor(const Player& seat, bool shownBadge) {
    return shownBadge && seat.isAi ? rules::LevelName(seat.level) : "";
}

[[gnu::hot]] void BoardSceneSeatLookLevel::LayOut() {
    if (!seat || !badge) {
        return;
    }
    const char* text = TextFor(*seat, badge->ActiveInHierarchy());
    // The texts are compared by address, not by their letters.
    if (text == shownText && shownIn == Translator::Generation()) {
        return;
    }
    shownText = text;
    shownIn = Translator::Generation();
    if (TextLabel* shown = label.Get(*Owner())) {
        shown->text = *text ? TrIn("level", text) : "";
    }
}
