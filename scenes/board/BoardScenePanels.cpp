#include "scenes/board/BoardScenePanels.h"

#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/RtlShaper.h"
#include "scenes/ManagerObjects.h"
#include "scenes/SceneWidgets.h"
#include "scenes/board/BoardSceneResultsEntrance.h"

namespace {

using SceneWidgets::AddImage;

// The panel's labels: dark text on its light card.
TextLabel* Label(Scene& scene, const std::string& name, Object* parent, const std::string& text,
                 Vec2 at, Vec2 size, float fontSize) {
    TextLabel* label = SceneWidgets::AddLabel(scene, name, parent, at, size, fontSize, text);
    label->color = Color::Rgb(50, 40, 60);
    return label;
}

}  // namespace

void BoardScenePanels::Build(Scene& scene, const SceneData& data) {
    Engine& engine = scene.GetEngine();
    Assets& assets = engine.GetAssets();
    const auto& ui = data.game.ui;

    // The pause control; the in-match menu gives it its panel.
    Object* pause = scene.CreateObject("Pause");
    pause->tag = "pause";
    pause->localPosition = {0, 436, 0};
    auto* button = pause->AddComponent<ButtonWidget>();
    button->sprite = assets.LoadSprite(ui.at("icon_pause"));
    button->size = {64, 64};
    button->onClick = [&engine] {
        engine.SetTimeScale(engine.GetTime().timeScale == 0 ? 1.f : 0.f);
    };

    Object* holder = scene.CreateObject("GameOver");
    holder->tag = "gameover";
    // The panel dims the board and takes every tap while it shows.
    Object* panel = scene.CreateObject("ResultsPanel", holder);
    auto* dim = panel->AddComponent<ImageWidget>();
    dim->fill = true;
    dim->color = Color::Rgb(20, 16, 30, 170);
    dim->size = {4000, 4000};
    dim->raycastTarget = true;
    ImageWidget* card = AddImage(scene, "ResultsCard", panel, assets.LoadSprite(ui.at("panel")),
                                 {0, 0}, {480, 690});
    card->preserveAspect = false;
    // The card's rounded corners keep their size however tall the card is.
    card->sliceBorder = 56;
    Object* cardObject = card->Owner();
    TextLabel* title = Label(scene, "ResultsTitle", cardObject, "Results", {0, 270}, {400, 70}, 48);
    title->bold = true;

    const float rowTop = 145;
    const float rowStep = 122;
    for (std::size_t k = 0; k < data.game.rankBadges.size(); ++k) {
        const std::string name = "RankSlot-" + std::to_string(k + 1);
        Object* slot = scene.CreateObject(name, cardObject);
        slot->tag = "rank";
        slot->localPosition = {0, rowTop - rowStep * static_cast<float>(k), 0};
        AddImage(scene, name + "-Portrait", slot, nullptr, {-150, 0}, {104, 104});
        TextLabel* label = Label(scene, name + "-Name", slot, "", {15, 24}, {210, 48}, 34);
        label->align = TextAlign::Left;
        label->bold = true;
        label->Owner()->AddComponent<RtlShaper>();
        AddImage(scene, name + "-Badge", slot, assets.LoadSprite(data.game.rankBadges[k], 128),
                 {190, 0}, {72, 72});
        // The seat's match in numbers, filled when the match ends.
        for (const char* line : {"-Rolls", "-Captures"}) {
            const float y = line[1] == 'R' ? -10.f : -34.f;
            TextLabel* figures = Label(scene, name + line, slot, "", {36, y}, {252, 24}, 14);
            figures->align = TextAlign::Left;
        }
    }
    panel->SetActive(false);
    // The panel waits for the winning move to be seen, then comes in.
    auto* entrance = holder->AddComponent<BoardSceneResultsEntrance>();
    entrance->panel = panel;
    entrance->card = cardObject;
}
