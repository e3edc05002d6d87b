#include "scenes/board/BoardSceneCues.h"

#include <string>

#include "match/Pawn.h"
#include "match/Player.h"
#include "pack/GameDataFile.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "scenes/ManagerObjects.h"
#include "scenes/SceneWidgets.h"
#include "scenes/board/BoardSceneDieCue.h"
#include "scenes/board/BoardSceneDieTumble.h"
#include "scenes/board/BoardSceneMarkerPulse.h"
#include "scenes/board/BoardSceneNoMoveReason.h"
#include "scenes/board/BoardSceneSeatLook.h"
#include "scenes/board/BoardSceneStackCount.h"

namespace {

// World sizes of the cues.
constexpr float seatBadgeSize = 0.46f;
constexpr float emptySize = 1.3f;
constexpr float countSize = 0.38f;

// The position is local to the parent, and the object is not hidden here; callers do that
// themselves.
Object* PictureObject(Scene& scene, const std::string& name, Object* parent, Assets& assets,
                      const std::string& file, float density, Vec3 at, int order) {
    Object* o = scene.CreateObject(name, parent);
    o->localPosition = at;
    auto* renderer = o->AddComponent<SpriteRenderer>();
    renderer->sprite = assets.LoadSprite(file, density);
    renderer->sortingOrder = order;
    return o;
}

}  // namespace

void BoardSceneCues::AddDieCues(Object* die, Player* seat) {
    const std::string& name = die->name;
    // The die's object is one unit per face picture; the glow is drawn to the same scale.
    Object* glow = PictureObject(scene, name + "-Glow", die, assets, data.ui.at("die_glow"), 128,
                                 {}, glowOrder);
    glow->SetActive(false);
    // The notice sits on the seat, not the die, so the die's swell and dimming leave it alone.
    // It carries the cue's state (shown, its fade); its words are the card's title below, in
    // the player's language, so its picture is not drawn.
    Object* notice = scene.CreateObject(name + "-NoMove", die->Parent());
    notice->localPosition = die->localPosition + Vec3{0, 0.2f, 0};
    notice->AddComponent<SpriteRenderer>()->sortingOrder = noticeOrder;
    notice->SetActive(false);
    // Why there is no move, in words, under the notice (both over the seat's base).
    ImageWidget* card =
        SceneWidgets::AddImage(scene, name + "-NoMoveCard", nullptr,
                               assets.LoadSprite(data.ui.at("panel")), {0, 0}, {196, 64});
    card->preserveAspect = false;
    card->sliceBorder = 24;
    TextLabel* reason =
        SceneWidgets::AddLabel(scene, name + "-NoMoveText", card->Owner(), {0, 0}, {180, 56}, 20);
    reason->bold = true;
    reason->color = Color::Rgb(50, 40, 60);
    // "No move" on a dark badge over the card, where the notice shows.
    ImageWidget* badge =
        SceneWidgets::AddImage(scene, name + "-NoMoveBadge", card->Owner(),
                               assets.LoadSprite(data.ui.at("panel")), {0, 48}, {160, 40});
    badge->preserveAspect = false;
    badge->sliceBorder = 18;
    badge->color = Color::Rgb(34, 26, 48);
    TextLabel* title = SceneWidgets::AddLabel(scene, name + "-NoMoveTitle", badge->Owner(), {0, 0},
                                              {148, 34}, 22, "No move");
    title->bold = true;
    card->Owner()->SetActive(false);
    auto* why = die->AddComponent<BoardSceneNoMoveReason>();
    why->seat = seat;
    why->notice = notice;
    why->label = reason;
    why->title = title;
    die->AddComponent<BoardSceneDieTumble>();
    auto* cue = die->AddComponent<BoardSceneDieCue>();
    cue->seat = seat;
    cue->glow = glow;
    cue->notice = notice;
}

void BoardSceneCues::AddSeatLook(Player* seat, Object* portrait, float side) {
    Object* parent = portrait->Parent();
    const std::string c = ColorName(seat->player_color);
    // Both kind badges share this corner: side -1 puts them 0.55 left of the portrait's centre and
    // 0.5 up, side +1 mirrors them to the right.
    const Vec3 corner = portrait->localPosition + Vec3{side * 0.55f, 0.5f, 0};
    const float badgeDensity = ManagerObjects::Density(48, seatBadgeSize);
    Object* human = PictureObject(scene, "Kind-" + c + "-Human", parent, assets,
                                  data.ui.at("badge_human"), badgeDensity, corner, seatBadgeOrder);
    Object* computer =
        PictureObject(scene, "Kind-" + c + "-Computer", parent, assets,
                      data.ui.at("badge_computer"), badgeDensity, corner, seatBadgeOrder);
    Object* empty = PictureObject(scene, "Empty-" + c, parent, assets, data.ui.at("seat_empty"),
                                  ManagerObjects::Density(256, emptySize), portrait->localPosition,
                                  seatBadgeOrder);
    human->SetActive(false);
    computer->SetActive(false);
    empty->SetActive(false);
    // The behaviour lives on the seat's own object, while its three pictures hang beside the
    // portrait under the portrait's parent.
    auto* look = seat->Owner()->AddComponent<BoardSceneSeatLook>();
    look->seat = seat;
    look->humanBadge = human;
    look->computerBadge = computer;
    look->emptyMark = empty;
}

void BoardSceneCues::AddPawnCues(Pawn* pawn, Object* mark, Object* special) {
    // The pulse overwrites its object's local scale at each layout, so a scale set on a marker
    // elsewhere does not last.
    for (Object* marker : {mark, special}) {
        marker->AddComponent<BoardSceneMarkerPulse>()->pawn = pawn;
    }
    Object* body = pawn->Owner();
    // Undoes the body's scale for its children: at a body scale of 0.5 this is 2, so the 0.2
    // offset becomes 0.4 in the pawn's units and 0.2 again outside it. A scale of zero or less
    // falls back to 1 to avoid a bad division.
    const float local = body->localScale.x > 0 ? 1 / body->localScale.x : 1;
    Object* holder = scene.CreateObject(body->name + "-Count", body);
    auto* keep = holder->AddComponent<BoardSceneMarkerPulse>();
    keep->pawn = pawn;
    // Without swell only the shrink correction remains: for a pawn at half its rest size the
    // holder scales by 0.75 / 0.5 = 1.5, which keeps the badge at three quarters of full size.
    keep->swell = 0;
    holder->AddComponent<BoardSceneStackCount>()->pawn = pawn;
    // In the pawn's own units: up and to the right of its head.
    const Vec3 at{0.2f * local, 0.22f * local, 0};
    const float density = ManagerObjects::Density(40, countSize * local);
    // A lone pawn needs no number, so the badges start at 2; the digit ends both the picture key
    // and the object name.
    for (int n = 2; n <= 4; ++n) {
        const std::string key = "count_" + std::to_string(n);
        Object* badge = PictureObject(scene, holder->name + "-" + std::to_string(n), holder, assets,
                                      data.ui.at(key), density, at, countOrder);
        badge->SetActive(false);
    }
}
