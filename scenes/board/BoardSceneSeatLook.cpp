/*
 * Keeps a seat's marks in step with the match on each layout pass: the human badge, the computer
 * badge or the empty mark, chosen by whether the manager lists the seat and whether it is
 * computer-played.
 */
#include "scenes/board/BoardSceneSeatLook.h"

#include <algorithm>

#include "match/GameManger.h"
#include "match/Player.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"

[[gnu::hot]] bool BoardSceneSeatLook::InMatch() const {
    const GameManger* manager = GameManger::instance.Get();
    if (!seat || !manager) {
        return false;
    }
    auto isSeat = [this](const Handle<Player>& h) { return h.Is(seat); };
    return std::any_of(manager->players.begin(), manager->players.end(), isSeat) ||
           std::any_of(manager->ranks.begin(), manager->ranks.end(), isSeat);
}

[[gnu::hot]] void BoardSceneSeatLook::LayOut() {
    if (!seat) {
        return;
    }
    const bool in = InMatch();
    // Packs both facts into one number: 2 is a human in the match, 3 a computer, 0 or 1 a seat out
    // of it. The initial -1 equals none of these, so the first pass sets the marks.
    const int look = (in ? 2 : 0) + (seat->isAi ? 1 : 0);
    if (look != shownLook) {
        shownLook = look;
        if (humanBadge) {
            humanBadge->SetActive(in && !seat->isAi);
        }
        if (computerBadge) {
            computerBadge->SetActive(in && seat->isAi);
        }
        if (emptyMark) {
            emptyMark->SetActive(!in);
        }
    }
    // The blank portrait stays the seat's picture; it is only not drawn while the seat is empty.
    if (seat->image) {
        // Set on every pass, outside the look check, and only the alpha changes, so the picture's
        // tint is kept.
        seat->image->color.a = in ? 1.f : 0.f;
    }
}
