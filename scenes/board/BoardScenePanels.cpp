#include "scenes/board/BoardScenePanels.h"

#include <string>

#include "menus/EndMenu.h"
#include "menus/SettingsMenu.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/SliderWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/RtlShaper.h"
#include "scenes/HowToPlay.h"
#include "scenes/ManagerObjects.h"
#include "scenes/SceneWidgets.h"
#include "scenes/SettingsPanel.h"
#include "scenes/board/BoardSceneMenuControl.h"
#include "scenes/board/BoardSceneResultsEntrance.h"
#include "scenes/board/BoardSceneResultsLayout.h"

namespace {

using SceneWidgets::AddButton;
using SceneWidgets::AddImage;

// The panel's labels: dark text on its light card.
TextLabel* Label(Scene& scene, const std::string& name, Object* parent, const std::string& text,
                 Vec2 at, Vec2 size, float fontSize) {
    TextLabel* label = SceneWidgets::AddLabel(scene, name, parent, at, size, fontSize, text);
    label->color = Color::Rgb(50, 40, 60);
    return label;
}

// The panel's card; its rounded corners keep their size however tall it is.
Object* Card(Scene& scene, Assets& assets, const SceneData& data, const std::string& name,
             Object* panel, Vec2 size) {
    ImageWidget* card =
        AddImage(scene, name, panel, assets.LoadSprite(data.game.ui.at("panel")), {0, 0}, size);
    // The layout changes the results card's height after it is built, so the picture has to
    // stretch freely instead of holding its proportions.
    card->preserveAspect = false;
    card->sliceBorder = 56;
    return card->Owner();
}

// Builds the panels; what their buttons call is captured by pointer, as this builder goes
// once the scene is built.
struct PanelBuilder {
    Scene& scene;
    const SceneData& data;
    Assets& assets;
    EndMenu& menu;
    BoardSceneMenuControl& control;
    // The pause panel's cog, beside the board picture.
    ButtonWidget* settingsOpener = nullptr;

    SpritePtr Ui(const std::string& key) { return assets.LoadSprite(data.game.ui.at(key)); }

    ButtonWidget* Button(const std::string& name, Object* parent, Vec2 at, Vec2 size,
                         const std::string& caption, std::function<void()> onClick) {
        // The last argument follows the button's height: a button 72 units high passes 72 * 0.38 =
        // 27.36. The close button has no caption and passes 0 through its own call.
        ButtonWidget* button =
            AddButton(scene, name, parent, Ui("button"), at, size, caption, size.y * 0.38f);
        button->onClick = std::move(onClick);
        return button;
    }

    // A row of an icon and a slider; a move of the slider reaches the sound at once.
    SliderWidget* SliderRow(const std::string& name, Object* card, const std::string& icon,
                            float y) {
        // The icon spans -200 to -140 across the card and the slider, 300 wide around 35, spans
        // -115 to 185. That leaves 25 units between them and keeps both inside a card 480 wide,
        // whose edges lie at -240 and 240.
        AddImage(scene, name + "-Icon", card, Ui(icon), {-170, y}, {60, 60});
        Object* o = scene.CreateObject(name, card);
        o->localPosition = {35, y, 0};
        auto* slider = o->AddComponent<SliderWidget>();
        slider->size = {300, 26};
        slider->track = Ui("slider_track");
        slider->fillSprite = Ui("slider_fill");
        slider->knob = Ui("slider_knob");
        return slider;
    }

    void PausePanel() {
        Object* panel = SceneWidgets::AddShade(scene, "PausePanel", nullptr);
        Object* card = Card(scene, assets, data, "PauseCard", panel, {480, 720});
        Label(scene, "PauseTitle", card, "Paused", {0, 290}, {360, 70}, 48)->bold = true;
        AddButton(scene, "PauseClose", card, Ui("icon_close"), {188, 308}, {64, 64}, "", 0)
            ->onClick = [c = &control] { c->Resume(); };
        HowToPlay::AddButton(scene, assets, data, "PauseHowToPlay", card, {-188, 308});
        settingsOpener = AddButton(scene, "PauseSettings", card, Ui("icon_settings"), {-170, -10},
                                   {64, 64}, "", 0);

        menu.volume = SliderRow("PauseVolume", card, "icon_sound", 195);
        menu.volume->onValueChanged = [m = &menu](float v) { m->ChangeVolume(v); };
        menu.music = SliderRow("PauseMusic", card, "icon_music", 110);
        menu.music->onValueChanged = [m = &menu](float v) { m->CHangeMusic(v); };

        // The board chosen in the main menu, among one picture per board of its carousel.
        menu.board = AddImage(scene, "PauseBoard", card, nullptr, {0, -10}, {170, 170});
        menu.board->fill = true;
        menu.board->color = Color::Rgb(50, 40, 60, 40);
        for (std::size_t k = 0; k < data.game.boards.size(); ++k) {
            ImageWidget* thumb =
                AddImage(scene, "PauseBoard-" + std::to_string(k), menu.board->Owner(),
                         assets.LoadSprite(data.game.boards[k].thumbnail), {0, 0}, {156, 156});
            menu.AllBoards.push_back(thumb->Owner());
        }

        Button("PauseResume", card, {0, -150}, {300, 72}, "Resume",
               [c = &control] { c->Resume(); });
        Button("PauseRestart", card, {0, -230}, {300, 72}, "Restart",
               [c = &control] { c->Restart(); });
        Button("PauseMainMenu", card, {0, -310}, {300, 72}, "Main menu",
               [c = &control] { c->BackToMain(); });
        panel->SetActive(false);
        control.pausePanel = panel;
    }

    void ResultsPanel() {
        Object* holder = scene.CreateObject("GameOver");
        holder->tag = "gameover";
        Object* panel = SceneWidgets::AddShade(scene, "ResultsPanel", holder);
        Object* card = Card(scene, assets, data, "ResultsCard", panel, {480, 760});
        auto* layout = holder->AddComponent<BoardSceneResultsLayout>();
        layout->card = card->GetComponent<ImageWidget>();
        TextLabel* title = Label(scene, "ResultsTitle", card, "Results", {0, 0}, {400, 70}, 48);
        title->bold = true;
        layout->title = title->Owner();

        // The winner, named under the title once the match is over.
        TextLabel* winner = Label(scene, "ResultsWinner", card, "", {0, 0}, {420, 36}, 26);
        winner->bold = true;
        layout->winner = winner->Owner();

        for (std::size_t k = 0; k < data.game.rankBadges.size(); ++k) {
            const std::string name = "RankSlot-" + std::to_string(k + 1);
            Object* slot = scene.CreateObject(name, card);
            slot->tag = "rank";
            layout->slots.push_back(slot);
            AddImage(scene, name + "-Portrait", slot, nullptr, {-175, 8}, {80, 80});
            TextLabel* label = Label(scene, name + "-Name", slot, "", {10, 32}, {280, 40}, 30);
            label->align = TextAlign::Left;
            label->bold = true;
            label->Owner()->AddComponent<RtlShaper>();
            AddImage(scene, name + "-Badge", slot, assets.LoadSprite(data.game.rankBadges[k], 128),
                     {202, 32}, {50, 50});
            // The seat's match in numbers, filled when the match ends: rolls and sixes (two
            // lines where the six guarantee gave some), then captures.
            TextLabel* rolls = Label(scene, name + "-Rolls", slot, "", {50, -14}, {360, 44}, 18);
            rolls->align = TextAlign::Left;
            TextLabel* captures =
                Label(scene, name + "-Captures", slot, "", {50, -47}, {360, 22}, 18);
            captures->align = TextAlign::Left;
            // A human seat's row is marked "You" under its portrait (shown when the match ends;
            // the portrait and the name stay the slot's first two children).
            TextLabel* human =
                Label(scene, name + "-Human", slot, "You", {-175, -46}, {90, 24}, 20);
            human->bold = true;
            human->color = Color::Rgb(196, 84, 20);
            human->Owner()->SetActive(false);
            // A computer seat's level, where a human seat's row says "You".
            TextLabel* level = Label(scene, name + "-Level", slot, "", {-175, -46}, {90, 24}, 20);
            level->bold = true;
        }
        layout->buttons = {
            Button("ResultsRestart", card, {-110, 0}, {210, 72}, "Restart",
                   [c = &control] { c->Restart(); })
                ->Owner(),
            Button("ResultsMainMenu", card, {110, 0}, {210, 72}, "Main menu", [c = &control] {
                c->BackToMain();
            })->Owner()};
        // The house rules the match was played by, when they are not the classic ones: in the
        // room the card makes for them over the buttons, centred on the card, in up to three
        // lines.
        layout->rules =
            Label(scene, "ResultsRules", layout->buttons.front(), "", {110, 51}, {440, 76}, 18)
                ->Owner();
        // An online room's match plays by the classic rules; the same gap says that every
        // face of its dice was checked (or which was not).
        Label(scene, "ResultsDiceCheck", layout->buttons.front(), "", {110, 51}, {440, 26}, 18);
        // Laid out for every seat until the match tells how many it ranked.
        layout->Fit(static_cast<int>(layout->slots.size()));
        panel->SetActive(false);
        control.resultsPanel = panel;
        // The panel waits for the winning move to be seen, then comes in.
        auto* entrance = holder->AddComponent<BoardSceneResultsEntrance>();
        entrance->panel = panel;
        entrance->card = card;
    }
};

}  // namespace

void BoardScenePanels::Build(Scene& scene, const SceneData& data, EndMenu& menu) {
    Engine& engine = scene.GetEngine();
    Assets& assets = engine.GetAssets();
    auto* control = scene.CreateObject("MenuControl")->AddComponent<BoardSceneMenuControl>();
    control->menu = &menu;

    // The pause control opens the pause panel.
    Object* pause = scene.CreateObject("Pause");
    pause->tag = "pause";
    pause->localPosition = {0, 436, 0};
    auto* button = pause->AddComponent<ButtonWidget>();
    button->sprite = assets.LoadSprite(data.game.ui.at("icon_pause"));
    button->size = {64, 64};
    button->onClick = [control] { control->OpenPause(); };

    PanelBuilder builder{scene, data, assets, menu, *control};
    builder.ResultsPanel();
    builder.PausePanel();
    HowToPlay::AddPage(scene, data);
    // The settings page over the pause panel, with the pause panel's sliders.
    SettingsMenu* settings = SettingsPanel::Build(scene, data, menu.volume, menu.music);
    builder.settingsOpener->onClick = [settings] { settings->Open(); };
}
