#include "scenes/board/BoardSceneCapturePop.h"

#include <algorithm>

#include "match/GameManger.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/TextLabel.h"

void BoardSceneCapturePop::Update() {
    int count = 0;
    for (const Player* seat : seats) {
        count += seat ? seat->stats.capturesMade : 0;
    }
    if (captures >= 0 && count > captures && mover) {
        // The capturing pawn landed on the square of the capture, where its walk was headed.
        where = mover->movePoint ? mover->movePoint->Position() : mover->Owner()->Position();
        poppedAt = GetEngine().GetTime().time;
    }
    captures = count;
    // The pawn on its way now: the seat lets go of it as it lands.
    const GameManger* manager = GameManger::instance.Get();
    const Player* seat = manager ? manager->current_player.Get() : nullptr;
    if (seat && seat->selected_pawn) {
        mover = seat->selected_pawn;
    }
}

void BoardSceneCapturePop::LayOut() {
    if (!label) {
        return;
    }
    const double age = poppedAt < 0 ? PopSeconds : GetEngine().GetTime().time - poppedAt;
    Object* o = label->Owner();
    if (age >= PopSeconds) {
        if (o->ActiveSelf()) {
            o->SetActive(false);
        }
        return;
    }
    o->SetActive(true);
    Engine& engine = GetEngine();
    const Vec2 pixel = engine.MainCamera().WorldToScreen(where);
    const Vec2 at = engine.GetCanvas().ScreenToCanvas(pixel);
    const float share = static_cast<float>(age / PopSeconds);
    // Pops up past its size, settles, rises a little and fades in its last third.
    const float grow = share < 0.2f ? 0.5f + 0.7f * (share / 0.2f)
                                    : 1.f + 0.2f * std::max(0.f, 1 - (share - 0.2f) / 0.15f);
    // Kept whole on the screen when the square lies by its edge.
    const float half = engine.GetCanvas().VisibleSize().x / 2 - label->size.x * grow / 2;
    o->localPosition = {std::clamp(at.x, -half, half), at.y + 40 + 40 * share, 0};
    o->localScale = Vec3::One(grow);
    label->displayAlpha = share < 0.66f ? 1.f : (1 - share) / 0.34f;
}
