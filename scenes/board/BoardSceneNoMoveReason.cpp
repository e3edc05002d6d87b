/*
 * Places a seat's "no move" notice once and then mirrors it each frame: the card with the reason
 * shows, hides and fades as the notice does. The notice is the only source of that state; this
 * code never shows or hides it.
 */
#include "scenes/board/BoardSceneNoMoveReason.h"

#include "match/GameManger.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/Widget.h"
#include "platform/text/Translator.h"
#include "scenes/board/BoardSceneAnchor.h"

std::string BoardSceneNoMoveReason::Reason(bool pawnsOnTrack, int rolled) {
    if (!pawnsOnTrack) {
        return Tr("Need a 6 to leave base");
    }
    return Tr("No pawn can move {n}", {{"n", std::to_string(rolled)}});
}

void BoardSceneNoMoveReason::LayOut() {
    if (!seat || !notice || !label) {
        return;
    }
    // Averages the home points that exist. Four points whose x values sum to 6 give a centre at x
    // 1.5, with the notice 0.3 above it and the label 0.3 below. While no pawn has a home point,
    // placed stays false and the next frame tries again.
    if (!placed && !seat->pawns.empty()) {
        // The middle of the seat's base, a little towards the board's edge.
        Vec3 centre;
        int count = 0;
        for (const Pawn* pawn : seat->pawns) {
            if (pawn && pawn->homePoint) {
                centre = centre + pawn->homePoint->Position();
                ++count;
            }
        }
        if (count > 0) {
            centre = centre * (1.f / static_cast<float>(count));
            notice->SetPosition(centre + Vec3{0, 0.3f, 0});
            labelAt = centre + Vec3{0, -0.3f, 0};
            placed = true;
        }
    }
    const bool shown = notice->ActiveSelf();
    // The text is chosen on the frame the notice appears and then kept, so a later change of the
    // thrown value cannot alter a reason already on screen.
    if (shown && !wasShown) {
        const GameManger* manager = GameManger::instance.Get();
        label->text = Reason(!seat->alivePawns.empty(), manager ? manager->diceSideThrown : 0);
        label->rightToLeft = Translator::RightToLeft();
    }
    wasShown = shown;
    // The label lies on a card of its own, which is what moves and shows.
    Object* card = label->Owner()->Parent() ? label->Owner()->Parent() : label->Owner();
    card->SetActive(shown);
    if (shown) {
        const Vec2 at = BoardSceneAnchor::CanvasPointOf(GetEngine(), labelAt);
        card->localPosition = {at.x, at.y, 0};
        const auto* picture = notice->GetComponent<SpriteRenderer>();
        // The notice's own alpha drives the label, title, badge and card, so they fade together;
        // without a picture they stay opaque.
        const float alpha = picture ? picture->color.a : 1.f;
        label->displayAlpha = alpha;
        if (title) {
            title->displayAlpha = alpha;
            if (auto* badge = title->Owner()->Parent()->GetComponent<Widget>()) {
                badge->displayAlpha = alpha;
            }
        }
        if (auto* back = card->GetComponent<Widget>()) {
            back->displayAlpha = alpha;
        }
    }
}
