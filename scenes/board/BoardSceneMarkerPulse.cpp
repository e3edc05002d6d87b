#include "scenes/board/BoardSceneMarkerPulse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "match/Pawn.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

[[gnu::hot]] float BoardSceneMarkerPulse::ScaleFor(float pawnShare, float seconds, float leastShare,
                                                   float swell) {
    // A pawn at half size keeps its marker at leastShare of the full size.
    const float keep = pawnShare > 0 ? std::max(1.f, leastShare / pawnShare) : 1.f;
    if (swell == 0) {
        // No breath: the sum below would come to exactly 1.
        return keep;
    }
    const float phase = 2 * std::numbers::pi_v<float> * seconds / BreathSeconds;
    const float breath = 1 + swell * 0.5f * (1 - std::cos(phase));
    return keep * breath;
}

void BoardSceneMarkerPulse::Start() {
    showing = false;
}

[[gnu::hot]] void BoardSceneMarkerPulse::LayOut() {
    const Time& time = GetEngine().GetTime();
    // Not updated last frame: the marker was hidden and shows again, so the breath restarts.
    if (!showing || time.frameCount != lastFrame + 1) {
        shownAt = time.time;
    }
    showing = true;
    lastFrame = time.frameCount;
    float share = 1;
    if (pawn && pawn->player_original_scale > 0) {
        share = pawn->Owner()->localScale.x / pawn->player_original_scale;
    }
    const float seconds = static_cast<float>(time.time - shownAt);
    Owner()->localScale = Vec3::One(ScaleFor(share, seconds, leastShare, swell));
}
