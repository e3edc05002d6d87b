/*
 * Fills the first scene with its objects and wires them together: the match manager and the title
 * card both get a handle to the same full-canvas picture, and the skip button is tied to the
 * SplashScreen behaviour in both directions. No texture is set on the picture here; once it has
 * one, the title card gives way to it. The sponsor and advert objects are added last, and the
 * advertising layer gets its settings here.
 */
#include "scenes/splash/SplashScene.h"

#include "match/GameManger.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/RawImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "scenes/ManagerObjects.h"
#include "scenes/SceneWidgets.h"
#include "scenes/splash/SplashTitleCard.h"
#include "sponsor/AdsManager.h"
#include "sponsor/AdvertisingLayer.h"
#include "sponsor/CloudManager.h"
#include "sponsor/SplashScreen.h"

void SplashScene::Build(Scene& scene, const std::shared_ptr<const SceneData>& data,
                        const AdsSettings& ads) {
    Engine& engine = scene.GetEngine();
    engine.MainCamera().background = Color::Rgb(28, 34, 74);
    ManagerObjects::Create(scene, *data);

    Object* pictureObject = scene.CreateObject("Splash");
    auto* picture = pictureObject->AddComponent<RawImageWidget>();
    picture->size = {Canvas::referenceWidth, Canvas::referenceHeight};
    picture->preserveAspect = true;
    // Looked up by name, so the managers must have been created above; without a match the splash
    // is still built, but the manager has no handle to the picture.
    if (Object* managerObject = scene.FindByName("GameManger")) {
        if (auto* manager = managerObject->GetComponent<GameManger>()) {
            manager->splash = picture->HandleAs<RawImageWidget>();
        }
    }

    // Without a sponsor picture, the game's own title card.
    SplashTitleCard::Build(scene, *data, picture->HandleAs<RawImageWidget>());

    Object* controller = scene.CreateObject("SplashScreen");
    auto* splash = controller->AddComponent<SplashScreen>();

    Object* skip = scene.CreateObject("SkipButton");
    // Top right, where a sponsor picture is least likely to carry its message.
    skip->localPosition = {Canvas::referenceWidth / 2 - 90, Canvas::referenceHeight / 2 - 50, 0};
    auto* button = skip->AddComponent<ButtonWidget>();
    button->sprite = engine.GetAssets().LoadSprite("pictures/ui/button.png");
    button->size = {150, 60};
    button->color = {1, 1, 1, 0.9f};
    Handle<SplashScreen> target = splash->HandleAs<SplashScreen>();
    // The handler holds a handle, not the raw pointer, so a tap after the SplashScreen has gone
    // does nothing.
    button->onClick = [target] {
        if (SplashScreen* live = target.Get()) {
            live->SkipAd();
        }
    };
    TextLabel* label =
        SceneWidgets::AddLabel(scene, "SkipLabel", skip, {0, 2}, {140, 40}, 26, "Skip");
    label->bold = true;
    splash->SkipButton = skip;

    scene.CreateObject("CloudManager")->AddComponent<CloudManager>();
    scene.CreateObject("AdsManager")->AddComponent<AdsManager>();
    auto* layer = scene.CreateObject("AdvertisingLayer")->AddComponent<AdvertisingLayer>();
    layer->settings = ads;
    // The pack's adverts replace whatever house pictures the copied settings carried; set before
    // the copy, they would be lost.
    layer->settings.house.interstitialPicture = data->game.fullscreenAdvert;
    layer->settings.house.bannerPicture = data->game.bannerAdvert;
}
