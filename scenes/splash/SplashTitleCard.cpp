/*
 * Builds and animates the title card shown while the splash has no sponsor picture. Build lays out
 * the name and the pawns, with the pawns above their resting place, and Update moves them by the
 * time since its first frame without a picture. As soon as the watched picture has a texture,
 * Update hides the card.
 */
#include "scenes/splash/SplashTitleCard.h"

#include <algorithm>
#include <string>

#include "pack/GameDataFile.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/RawImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "scenes/ManagerObjects.h"
#include "scenes/SceneWidgets.h"

namespace {

constexpr float pawnY = -40;
constexpr float pawnStep = 100;
constexpr float dropHeight = 260;

// An ease that lands with a small bounce.
float Landing(float t) {
    // Rises from 0 to 1 by t = 0.7, dips to 0.92 at 0.85 and is back at 1 at the end. Both pieces
    // give 1 at 0.7, where u is 1 in the first and -1 in the second, so the motion does not jump.
    t = std::clamp(t, 0.f, 1.f);
    if (t < 0.7f) {
        const float u = t / 0.7f;
        return u * u;
    }
    const float u = (t - 0.85f) / 0.15f;
    return 1 - 0.08f * (1 - u * u);
}

}  // namespace

SplashTitleCard* SplashTitleCard::Build(Scene& scene, const SceneData& data,
                                        Handle<RawImageWidget> sponsorPicture) {
    Assets& assets = scene.GetEngine().GetAssets();
    Object* card = scene.CreateObject("TitleCard");
    auto* self = card->AddComponent<SplashTitleCard>();
    self->sponsor = std::move(sponsorPicture);
    self->card = card;
    TextLabel* title =
        SceneWidgets::AddLabel(scene, "TitleCardName", card, {0, 150}, {460, 120}, 96, "Ludo");
    title->bold = true;
    title->outline = true;
    self->name = title->Owner();
    for (std::size_t k = 0; k < self->pawns.size() && k < data.game.pawns.size(); ++k) {
        // Centred for four pawns: x runs -150, -50, 50, 150.
        const float x = (static_cast<float>(k) - 1.5f) * pawnStep;
        self->pawns[k] = SceneWidgets::AddImage(scene, "TitleCardPawn-" + std::to_string(k), card,
                                                assets.LoadSprite(data.game.pawns[k]),
                                                {x, pawnY + dropHeight}, {84, 84})
                             ->Owner();
    }
    return self;
}

void SplashTitleCard::Update() {
    const RawImageWidget* picture = sponsor.Get();
    if (picture && picture->texture) {
        // A sponsor picture shows: the splash is the sponsor's.
        card->SetActive(false);
        return;
    }
    const double now = GetEngine().GetTime().time;
    if (startedAt < 0) {
        startedAt = now;
    }
    const float age = static_cast<float>(now - startedAt);
    const float share = std::clamp(age / 0.35f, 0.f, 1.f);
    name->localScale = Vec3::One(0.6f + 0.4f * Landing(share));
    for (std::size_t k = 0; k < pawns.size(); ++k) {
        if (!pawns[k]) {
            continue;
        }
        // One after another, a tenth of a second apart.
        const float t = (age - 0.1f * static_cast<float>(k)) / 0.4f;
        // At the top of the bounce the height is -40 + 260 * 0.08 = -19.2, a little above rest.
        // The last of four pawns starts at 0.3 s and lands at 0.7 s, which EntranceSeconds must
        // match.
        pawns[k]->localPosition.y = pawnY + dropHeight * (1 - Landing(t));
    }
}
