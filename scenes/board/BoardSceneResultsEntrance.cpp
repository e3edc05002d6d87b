/*
 * Steps the results panel through its phases, at most one change per update: wait for the match to
 * be over with the panel showing, hide it for the delay, ease it in, then leave it alone. The
 * field endedAt holds the start of the current timed phase, so it is set again when the panel
 * returns. No phase leads back to Waiting, so one instance handles one match end.
 */
#include "scenes/board/BoardSceneResultsEntrance.h"

#include <algorithm>

#include "match/GameManger.h"
#include "match/MatchSound.h"
#include "match/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Widget.h"

float BoardSceneResultsEntrance::EntranceProgress(float share) {
    // An ease that swings past the end and comes back (overshoot 1.7).
    const float t = std::clamp(share, 0.f, 1.f) - 1;
    constexpr float over = 1.70158f;
    // At share 0, t is -1 and the result is 0; at 0.5, t is -0.5 and the result is about 1.09,
    // already past the end; at 1, t is 0 and it rests on 1.
    return 1 + t * t * ((over + 1) * t + over);
}

[[gnu::hot]] void BoardSceneResultsEntrance::Update() {
    const GameManger* manager = GameManger::instance.Get();
    if (!panel || !manager) {
        return;
    }
    const double now = GetEngine().GetTime().time;
    switch (phase) {
        case Phase::Waiting:
            // The match has just shown the panel: hold it back until the winning move is seen.
            if (manager->gameOver && panel->ActiveSelf()) {
                // This behaviour sits on the panel's parent, so hiding the panel does not stop the
                // updates that bring it back.
                panel->SetActive(false);
                endedAt = now;
                phase = Phase::Held;
            }
            return;
        case Phase::Held:
            if (now - endedAt < DelaySeconds) {
                return;
            }
            panel->SetActive(true);
            endedAt = now;
            phase = Phase::Entering;
            if (!manager->ranks.empty()) {
                if (const Player* winner = manager->ranks.front().Get()) {
                    RequestSound(winner->player_name, "Win", winner->notMute);
                }
            }
            // Puts the card at its lowest point and the dimming at zero in the same update that
            // shows the panel; otherwise it could be drawn at rest for a frame.
            Enter(0);
            return;
        case Phase::Entering: {
            const float share = static_cast<float>((now - endedAt) / EntranceSeconds);
            Enter(share);
            if (share >= 1) {
                phase = Phase::Shown;
            }
            return;
        }
        case Phase::Shown:
            return;
    }
}

void BoardSceneResultsEntrance::Enter(float share) {
    const float clamped = std::clamp(share, 0.f, 1.f);
    if (card) {
        card->localPosition.y = -RiseDistance * (1 - EntranceProgress(clamped));
    }
    if (auto* dim = panel->GetComponent<Widget>()) {
        dim->displayAlpha = clamped;
    }
}
