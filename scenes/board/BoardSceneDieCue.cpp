/*
 * Turns the state of the match into a die's tint, glow and notice, without changing the match.
 * LayOut compares the seat's turnsWithoutMove with the last count seen, and a difference starts
 * the notice's clock. Start and TakeCount set that baseline, so turns counted earlier raise no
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
    const GameManger* manager = GameManger::instance.Get();
    return seat && manager && !manager->gameOver && manager->current_player.Is(seat);
}

bool BoardSceneDieCue::WaitsForTap() const {
    const GameManger* manager = GameManger::instance.Get();
    // InPlay has to be tested first, as it establishes that seat and manager are not null before
    // they are read.
    return InPlay() && !seat->isAi && manager->allowRoll && seat->state == State::Idle;
}

void BoardSceneDieCue::Start() {
    TakeCount();
}

void BoardSceneDieCue::TakeCount() {
    turnsSeen = seat ? seat->stats.turnsWithoutMove : 0;
    noticeAt = -1;
    ShowNotice(0);
}

void BoardSceneDieCue::LayOut() {
    const double now = GetEngine().GetTime().time;
    if (auto* face = Owner()->GetComponent<SpriteRenderer>()) {
        const bool live = InPlay();
        const float shade = live ? 1.f : DimShade;
        face->color = {shade, shade, shade, live ? 1.f : DimAlpha};
    }
    if (glow) {
        const bool waiting = WaitsForTap();
        glow->SetActive(waiting);
        if (waiting) {
            const float phase =
                2 * std::numbers::pi_v<float> * static_cast<float>(now) / glowBreathSeconds;
            // The sine swings the glow between 1.15 and 1.35 times its size.
            glow->localScale = Vec3::One(1.25f + 0.1f * std::sin(phase));
        }
    }
    if (seat && seat->stats.turnsWithoutMove != turnsSeen) {
        turnsSeen = seat->stats.turnsWithoutMove;
        noticeAt = now;
    }
    // A negative noticeAt means no notice is running, so it counts as already expired.
    const double age = noticeAt < 0 ? NoticeSeconds : now - noticeAt;
    if (age >= NoticeSeconds) {
        ShowNotice(0);
        return;
    }
    const double left = NoticeSeconds - age;
    // Full strength until the last 0.4 seconds, then a linear fade: at age 1.0 about 0.2 seconds
    // are left, giving an alpha near 0.5.
    ShowNotice(left < NoticeFadeSeconds ? static_cast<float>(left / NoticeFadeSeconds) : 1.f);
}

void BoardSceneDieCue::ShowNotice(float alpha) {
    if (!notice) {
        return;
    }
    notice->SetActive(alpha > 0);
    if (auto* picture = notice->GetComponent<SpriteRenderer>()) {
        picture->color.a = alpha;
    }
}
