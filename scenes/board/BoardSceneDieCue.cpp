/*
 * Tints a seat's die, pulses its glow and fades its notice, reading the live match afresh in each
 * LayOut. A notice starts when the seat's turnsWithoutMove differs from the count last seen, so
 * TakeCount has to follow a count replaced from outside, or the difference would show as a new
 * notice.
 */
#include "scenes/board/BoardSceneDieCue.h"

#include <cmath>
#include <numbers>

#include "match/GameManger.h"
#include "match/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"

namespace {

// Seconds of one breath of the glow.
constexpr float glowBreathSeconds = 1.0f;

}  // namespace

bool BoardSceneDieCue::InPlay() const {
    return InPlay(GameManger::instance.Get());
}

bool BoardSceneDieCue::WaitsForTap() const {
    const GameManger* manager = GameManger::instance.Get();
    return WaitsForTap(manager, InPlay(manager));
}

[[gnu::hot]] bool BoardSceneDieCue::InPlay(const GameManger* manager) const {
    return seat && manager && !manager->gameOver && manager->current_player.Is(seat);
}

// A true inPlay must come from InPlay with this same manager: it proves seat and manager non-null,
// which the reads after it rely on.
[[gnu::hot]] bool BoardSceneDieCue::WaitsForTap(const GameManger* manager, bool inPlay) const {
    return inPlay && !seat->isAi && manager->allowRoll && seat->state == State::Idle;
}

void BoardSceneDieCue::Start() {
    TakeCount();
}

void BoardSceneDieCue::TakeCount() {
    turnsSeen = seat ? seat->stats.turnsWithoutMove : 0;
    // A negative time means no notice; LayOut then takes its age as already run out.
    noticeAt = -1;
    ShowNotice(0);
}

[[gnu::hot]] void BoardSceneDieCue::LayOut() {
    const double now = GetEngine().GetTime().time;
    const GameManger* manager = GameManger::instance.Get();
    const bool live = InPlay(manager);
    if (auto* picture = face.Get(*Owner())) {
        const float shade = live ? 1.f : DimShade;
        picture->color = {shade, shade, shade, live ? 1.f : DimAlpha};
    }
    if (glow) {
        const bool waiting = WaitsForTap(manager, live);
        ShowGlow(waiting);
        if (waiting) {
            // One full sine per glowBreathSeconds, swinging the glow's scale between 1.15 and
            // 1.35.
            const float phase =
                2 * std::numbers::pi_v<float> * static_cast<float>(now) / glowBreathSeconds;
            glow->localScale = Vec3::One(1.25f + 0.1f * std::sin(phase));
        }
    }
    if (seat && seat->stats.turnsWithoutMove != turnsSeen) {
        turnsSeen = seat->stats.turnsWithoutMove;
        noticeAt = now;
    }
    const double age = noticeAt < 0 ? NoticeSeconds : now - noticeAt;
    if (age >= NoticeSeconds) {
        ShowNotice(0);
        return;
    }
    // At an age of 1.0 s, 0.2 s are left of the 0.4 s fade, so alpha is 0.5.
    const double left = NoticeSeconds - age;
    ShowNotice(left < NoticeFadeSeconds ? static_cast<float>(left / NoticeFadeSeconds) : 1.f);
}

[[gnu::hot]] void BoardSceneDieCue::ShowGlow(bool shown) {
    // The initial -1 equals neither 0 nor 1, so the first call reaches SetActive whatever it asks
    // for.
    if (glowShown == static_cast<int>(shown)) {
        return;
    }
    glowShown = shown;
    glow->SetActive(shown);
}

[[gnu::hot]] void BoardSceneDieCue::ShowNotice(float alpha) {
    if (!notice || alpha == noticeAlpha) {
        return;
    }
    noticeAlpha = alpha;
    notice->SetActive(alpha > 0);
    if (auto* picture = noticePicture.Get(*notice)) {
        picture->color.a = alpha;
    }
}
