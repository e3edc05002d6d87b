/*
 * Builds a small demonstration scene and runs its behaviour. Build creates the objects and stores
 * the ones that will move or change in the EngineDemoScene component; Start later reads the saved
 * tap count and sets the tweens going on those stored objects. Each button tap comes back through
 * a handle to OnButtonTapped, which raises the count, saves it and rewrites the button's label.
 * Build must therefore fill the component's fields before Start runs.
 */
#include "scenes/demo/EngineDemoScene.h"

#include <string>
#include <utility>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/storage/Settings.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/RtlShaper.h"
#include "platform/tween/Tween.h"
#include "scenes/SceneWidgets.h"

namespace {

using SceneWidgets::AddLabel;

Object* AddSprite(Scene& scene, const std::string& name, const std::string& picture,
                  Vec3 position) {
    Object* object = scene.CreateObject(name);
    object->localPosition = position;
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = scene.GetEngine().GetAssets().LoadSprite(picture, 200);
    return object;
}

}  // namespace

void EngineDemoScene::Build(Scene& scene) {
    scene.GetEngine().MainCamera().background = Color::Rgb(22, 58, 52);
    Object* root = scene.CreateObject("EngineDemo");
    auto* demo = root->AddComponent<EngineDemoScene>();

    TextLabel* title = AddLabel(scene, "Title", nullptr, {0, 390}, {500, 64}, 44);
    title->text = "Engine demo";
    title->bold = true;
    title->outline = true;
    TextLabel* subtitle = AddLabel(scene, "Subtitle", nullptr, {0, 330}, {500, 40}, 24);
    subtitle->text = "Scenes, sprites, tweens and taps";

    // Arabic for "hello Tovrine, welcome": the name must still read left to right.
    TextLabel* shaped = AddLabel(scene, "ShapedLabel", nullptr, {0, 250}, {500, 56}, 34);
    shaped->Owner()->AddComponent<RtlShaper>()->SetSourceText("أهلا Tovrine، مرحبا بك");

    const std::pair<const char*, const char*> pawns[] = {
        {"PawnRed", "red"}, {"PawnGreen", "green"}, {"PawnYellow", "yellow"}, {"PawnBlue", "blue"}};
    for (int i = 0; i < 4; ++i) {
        const std::string picture = std::string("pictures/pawns/") + pawns[i].second + ".png";
        // The row is centred on x = 0: i from 0 to 3 gives -1.8, -0.6, 0.6 and 1.8.
        demo->bobbing.push_back(
            AddSprite(scene, pawns[i].first, picture, {-1.8f + 1.2f * i, 0.9f, 0}));
    }
    demo->pulsing = AddSprite(scene, "Die", "pictures/dice/dice_5.png", {0, -0.8f, 0});

    Object* button = scene.CreateObject("DemoButton");
    button->localPosition = {0, -290, 0};
    auto* widget = button->AddComponent<ButtonWidget>();
    widget->sprite = scene.GetEngine().GetAssets().LoadSprite("pictures/ui/button.png");
    widget->size = {340, 110};
    // The callback keeps a handle instead of a plain pointer and asks it again at each tap, so a
    // tap does nothing once Get returns null.
    Handle<EngineDemoScene> target = demo->HandleAs<EngineDemoScene>();
    widget->onClick = [target]() mutable {
        if (EngineDemoScene* scene = target.Get()) {
            scene->OnButtonTapped();
        }
    };
    demo->buttonLabel = AddLabel(scene, "DemoButtonLabel", button, {0, 4}, {310, 50}, 28);
    demo->buttonLabel->text = "Tap me";
    demo->buttonLabel->bold = true;

    TextLabel* hint = AddLabel(scene, "Hint", nullptr, {0, -400}, {500, 40}, 22);
    hint->text = "Each tap is counted, logged and remembered";
}

void EngineDemoScene::Start() {
    taps = GetEngine().GetSettings().GetInt(tapsKey, 0);
    for (std::size_t i = 0; i < bobbing.size(); ++i) {
        Object* pawn = bobbing[i];
        // The target is worked out before the pawn moves and captured by value: a pawn resting at
        // y 0.9 rises to 1.25, whatever its delay (0, 0.2, 0.4 or 0.6).
        const Vec3 top = pawn->Position() + Vec3{0, 0.35f, 0};
        // Staggered starts make the row ripple.
        Tween::DelayedCall(pawn, 0.2f * static_cast<float>(i), [pawn, top] {
            Tween::Move(pawn, top, 0.7f).SetLoops(-1, LoopType::PingPong);
        });
    }
    Tween::Scale(pulsing, Vec3::One(1.25f), 0.9f).SetLoops(-1, LoopType::PingPong);
}

void EngineDemoScene::OnButtonTapped() {
    ++taps;
    // Saved at every tap under the key Start reads, so the count needs no separate step at exit.
    // With 4 saved, the label reads "Tap me" until the first tap turns it into "Tapped 5 times".
    GetEngine().GetSettings().SetInt(tapsKey, taps);
    const std::string count = std::to_string(taps) + (taps == 1 ? " time" : " times");
    buttonLabel->text = "Tapped " + count;
    Log::Info("DemoButton tapped " + count);
}
