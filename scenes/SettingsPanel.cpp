/*
 * Assembles the settings page as one object tree: a dimming sheet that carries the SettingsMenu, a
 * card on top of it, and the rows on the card. Build makes the page first, then hands it to a
 * PageBuilder, whose helpers create the rows and append their objects to page.rows. The controls
 * hold little logic of their own: switches and arrows call the page, and sliders pass their value
 * on to the scene's sliders through handles.
 */
#include "scenes/SettingsPanel.h"

#include <functional>
#include <string>

#include "match/rules/HouseRules.h"
#include "menus/SettingsMenu.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/SliderWidget.h"
#include "platform/engine/ui/SwitchWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "scenes/ManagerObjects.h"
#include "scenes/SceneWidgets.h"

namespace {

using SceneWidgets::AddButton;
using SceneWidgets::AddImage;
using SceneWidgets::AddLabel;

// The captions of the house rules, in the order of rules::HouseRuleNames.
constexpr const char* ruleCaptions[] = {"Six guarantee", "Three sixes lose the turn",
                                        "Capture gives an extra roll", "Exact roll to finish"};

// Works for one Build call only, so the callbacks it sets capture the page or a handle, not the
// builder. Build must set card before the first row, because the row helpers parent their objects
// to it.
struct PageBuilder {
    Scene& scene;
    const SceneData& data;
    Assets& assets;
    SettingsMenu& page;
    Object* card = nullptr;

    SpritePtr Ui(const std::string& key) { return assets.LoadSprite(data.game.ui.at(key)); }

    // Position and width are in card coordinates; the height is fixed at 44. The label joins
    // page.rows, and so do captions, which are made through here.
    TextLabel* Label(const std::string& name, const std::string& text, float x, float y,
                     float width, float fontSize) {
        TextLabel* label = AddLabel(scene, name, card, {x, y}, {width, 44}, fontSize, text);
        label->color = Color::Rgb(50, 40, 60);
        page.rows.push_back(label->Owner());
        return label;
    }

    // A row's caption on the left of the card.
    void Caption(const std::string& name, const std::string& text, float y, float width = 220) {
        // Labels are placed by their centre, so half the width is added to keep the left edge at
        // -225: width 220 gives x = -115, width 150 gives x = -150.
        Label(name, text, -225 + width / 2, y, width, 24)->align = TextAlign::Left;
    }

    SwitchWidget* Switch(const std::string& name, float x, float y,
                         std::function<void(bool)> onChange) {
        Object* o = scene.CreateObject(name, card);
        o->localPosition = {x, y, 0};
        auto* toggle = o->AddComponent<SwitchWidget>();
        toggle->onSprite = Ui("switch_on");
        toggle->offSprite = Ui("switch_off");
        toggle->size = {84, 45};
        toggle->onValueChanged = std::move(onChange);
        page.rows.push_back(o);
        return toggle;
    }

    // The scene's slider may be null; the handle is then empty and moving this slider changes
    // nothing else.
    SliderWidget* Slider(const std::string& name, float y, SliderWidget* scenes) {
        Object* o = scene.CreateObject(name, card);
        o->localPosition = {110, y, 0};
        auto* slider = o->AddComponent<SliderWidget>();
        slider->size = {200, 24};
        slider->track = Ui("slider_track");
        slider->fillSprite = Ui("slider_fill");
        slider->knob = Ui("slider_knob");
        // The scene's slider does what it always does; the page only moves it.
        slider->onValueChanged = [own = scenes ? scenes->HandleAs<SliderWidget>()
                                               : Handle<SliderWidget>()](float v) {
            // The handle is read at each move, so a scene slider that has gone by then is skipped.
            if (SliderWidget* target = own.Get()) {
                target->SetValue(v);
            }
        };
        page.rows.push_back(o);
        return slider;
    }

    ButtonWidget* Arrow(const std::string& name, const std::string& picture, float x, float y,
                        int step) {
        Object* o = scene.CreateObject(name, card);
        o->localPosition = {x, y, 0};
        auto* button = o->AddComponent<ButtonWidget>();
        button->sprite = Ui(picture);
        button->size = {52, 52};
        button->preserveAspect = true;
        // Captures the page's address, since the builder no longer exists when a click arrives.
        // The step is -1 for the left arrow and 1 for the right one.
        button->onClick = [p = &page, step] { p->StepLanguage(step); };
        page.rows.push_back(o);
        return button;
    }
};

}  // namespace

namespace SettingsPanel {

// An index past the last caption gives an empty string, not null, so the result can always be used
// as text.
const char* RuleCaption(std::size_t k) {
    return k < std::size(ruleCaptions) ? ruleCaptions[k] : "";
}

SettingsMenu* Build(Scene& scene, const SceneData& data, SliderWidget* volume,
                    SliderWidget* music) {
    Engine& engine = scene.GetEngine();
    Object* panel = scene.CreateObject("SettingsPanel");
    auto* dim = panel->AddComponent<ImageWidget>();
    dim->fill = true;
    dim->color = Color::Rgb(20, 16, 30, 170);
    dim->size = {4000, 4000};
    // Makes the sheet a target itself, so a press beside the card lands on it and not on the
    // scene's controls behind.
    dim->raycastTarget = true;
    auto* page = panel->AddComponent<SettingsMenu>();
    page->panel = panel;
    page->catalogues = engine.GetAssets().Root() + "/locale";
    // Both sliders are optional; a null one leaves the page's handle as it was.
    if (volume) {
        page->sceneVolume = volume->HandleAs<SliderWidget>();
    }
    if (music) {
        page->sceneMusic = music->HandleAs<SliderWidget>();
    }

    PageBuilder b{scene, data, engine.GetAssets(), *page};
    ImageWidget* card =
        AddImage(scene, "SettingsCard", panel,
                 engine.GetAssets().LoadSprite(data.game.ui.at("panel")), {0, 0}, {500, 880});
    // AddImage keeps a picture's shape; here the panel picture has to stretch to the full 500 by
    // 880, with a sliced border.
    card->preserveAspect = false;
    card->sliceBorder = 56;
    b.card = card->Owner();

    TextLabel* title =
        AddLabel(scene, "SettingsTitle", b.card, {0, 385}, {400, 60}, 44, "Settings");
    title->bold = true;
    title->color = Color::Rgb(50, 40, 60);

    // Narrower than the default caption: 150 ends at x = -75, clear of the left arrow, which spans
    // -66 to -14. The default 220 would reach -5 and run under it.
    b.Caption("SettingsLanguageCaption", "Language", 310, 150);
    page->languagePrev = b.Arrow("SettingsLanguagePrev", "arrow_left", -40, 310, -1);
    page->languageName = b.Label("SettingsLanguageName", "", 95, 310, 200, 24);
    page->languageNext = b.Arrow("SettingsLanguageNext", "arrow_right", 225, 310, 1);

    b.Caption("SettingsVolumeCaption", "Sound effects", 240);
    page->volume = b.Slider("SettingsVolume", 240, volume);
    b.Caption("SettingsMusicCaption", "Music", 175);
    page->music = b.Slider("SettingsMusic", 175, music);

    b.Caption("SettingsVibrationCaption", "Vibration", 110);
    // The page sits on the panel, an ancestor of this switch, so a plain pointer is enough here,
    // where the scene's own sliders need a handle.
    page->vibration =
        b.Switch("SettingsVibration", 170, 110, [p = page](bool on) { p->SetVibration(on); });
    b.Caption("SettingsSpeedCaption", "Speed of play", 45);
    page->speedName = b.Label("SettingsSpeedName", "", 60, 45, 110, 22);
    page->fast = b.Switch("SettingsFast", 170, 45, [p = page](bool on) { p->SetFast(on); });

    TextLabel* heading = b.Label("SettingsRulesTitle", "House rules", 0, -25, 400, 30);
    heading->bold = true;
    const auto& names = rules::HouseRuleNames();
    // Stops at the shorter of the two lists, so a rule without a slot on the page gets no row. The
    // index k ties together the rule's key, its caption, its slot and the number given to SetRule,
    // so their orders must agree.
    for (std::size_t k = 0; k < names.size() && k < page->rules.size(); ++k) {
        // Rows are 65 apart: k = 0 lies at -90 and k = 3 at -285, above the Done button, whose top
        // edge is at -339.
        const float y = -90.f - 65.f * static_cast<float>(k);
        b.Caption("SettingsRule-" + std::string(names[k].key) + "-Caption", ruleCaptions[k], y,
                  330);
        page->rules[k] = b.Switch("SettingsRule-" + std::string(names[k].key), 170, y,
                                  [p = page, k](bool on) { p->SetRule(k, on); });
    }

    // Made directly and not through the builder, so like the title it is not in page.rows.
    ButtonWidget* done = AddButton(scene, "SettingsDone", b.card,
                                   engine.GetAssets().LoadSprite(data.game.ui.at("button")),
                                   {0, -375}, {240, 72}, "Done", 28);
    done->onClick = [p = page] { p->Close(); };
    panel->SetActive(false);
    return page;
}

}  // namespace SettingsPanel
