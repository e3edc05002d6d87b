#include "scenes/board/BoardSceneNameTag.h"

#include <algorithm>

#include "match/CharacterNames.h"
#include "match/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/RtlShaper.h"
#include "scenes/board/BoardSceneAnchor.h"

namespace {

// Least room between a name and the side of the screen, in canvas units.
constexpr float screenMargin = 8;

}  // namespace

[[gnu::hot]] void BoardSceneNameTag::LayOut() {
    if (!seat || !anchor) {
        return;
    }
    Engine& engine = GetEngine();
    Vec2 point = BoardSceneAnchor::CanvasPointOf(engine, anchor->Position() + offset);
    // Seats sit in the screen's corners: a long name moves inwards rather than touch the side.
    if (const TextLabel* text = label.Get(*Owner())) {
        const float reach =
            std::max(0.f, engine.GetCanvas().VisibleSize().x / 2 - text->size.x / 2 - screenMargin);
        point.x = std::clamp(point.x, -reach, reach);
    }
    Owner()->localPosition = {point.x, point.y, 0};
    if (shown && seat->player_name == shownKey) {
        return;
    }
    shown = true;
    shownKey = seat->player_name;
    if (auto* shaper = Owner()->GetComponent<RtlShaper>()) {
        shaper->SetSourceText(CharacterNames::DisplayName(shownKey).value_or(""));
    }
}
