/*
 * Watches the die's sprite pointer and, while it keeps changing, offsets the die from its rest
 * place by a decaying bounce; once changes stop for SettleSeconds, the die returns to rest
 * exactly.
 */
#include "scenes/board/BoardSceneDieTumble.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"

void BoardSceneDieTumble::LayOut() {
    const auto* picture = Owner()->GetComponent<SpriteRenderer>();
    if (!picture) {
        return;
    }
    const double now = GetEngine().GetTime().time;
    // The first frame with a picture only records the rest place and face, so the starting face
    // does not count as a roll.
    if (!placed) {
        placed = true;
        rest = Owner()->localPosition;
        shown = picture->sprite.get();
        return;
    }
    if (picture->sprite.get() != shown) {
        shown = picture->sprite.get();
        // Faces arriving within SettleSeconds keep the first start time, so the decay runs on
        // across the whole roll.
        if (rollFrom < 0 || now - lastChange > SettleSeconds) {
            rollFrom = now;
        }
        lastChange = now;
    }
    if (rollFrom < 0) {
        return;
    }
    if (now - lastChange > SettleSeconds) {
        rollFrom = -1;
        Owner()->localPosition = rest;
        return;
    }
    const double age = now - rollFrom;
    const double bounce = std::fmod(age, BounceSeconds) / BounceSeconds;
    // The first peak, at 0.09 s, has decay of about 0.80 and lift 0.18; the second, at 0.27 s,
    // about 0.51 and 0.11.
    const float decay = static_cast<float>(std::exp(-age * 2.5));
    const float lift =
        BounceHeight * decay * static_cast<float>(std::sin(std::numbers::pi * bounce));
    // A little sideways rock with each bounce, as a die that turns over.
    const float rock =
        0.04f * decay * static_cast<float>(std::sin(2 * std::numbers::pi * age / BounceSeconds));
    Owner()->localPosition = {rest.x + rock, rest.y + lift, rest.z};
}
