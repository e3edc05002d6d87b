/*
 * Keeps a name label at a fixed world offset from its anchor by converting that point from world
 * to screen to canvas each update. The text is set again only when the seat's character key
 * changes.
 */
#include "scenes/BoardSceneNameTag.h"

#include "match/Player.h"
#include "menus/CharacterNames.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/text/RtlShaper.h"

void BoardSceneNameTag::Update() {
    if (!seat || !anchor) {
        return;
    }
    Engine& engine = GetEngine();
    const Vec2 pixel = engine.MainCamera().WorldToScreen(anchor->Position() + offset);
    const Vec2 point = engine.GetCanvas().ScreenToCanvas(pixel);
    Owner()->localPosition = {point.x, point.y, 0};
    // The shown flag forces the first pass through, even if the seat's key equals the initial
    // shownKey.
    if (shown && seat->player_name == shownKey) {
        return;
    }
    shown = true;
    shownKey = seat->player_name;
    if (auto* shaper = Owner()->GetComponent<RtlShaper>()) {
        shaper->SetSourceText(CharacterNames::DisplayName(shownKey).value_or(""));
    }
}
