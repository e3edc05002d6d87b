/*
 * Builds the rules page once, hidden, and later only switches it on and off. AddPage lays a card,
 * a title, one row per entry of the rules table and a line on sixes over a full-screen shade,
 * whose object is the page itself. Open finds that object by name and activates it, while both
 * closing buttons deactivate it, so AddPage must have run in the scene before Open has anything to
 * show.
 */
#include "scenes/HowToPlay.h"

#include <array>
#include <utility>

#include "pack/GameDataFile.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/LocalText.h"
#include "scenes/ManagerObjects.h"
#include "scenes/SceneWidgets.h"

namespace {

const Color ink = Color::Rgb(50, 40, 60);
constexpr const char* pageName = "HowToPlay";

// One rule: its picture (a key of the pack's interface pictures) and its line.
struct Rule {
    const char* picture;
    const char* line;
};

// The order here is the order on the page and gives the rows their numbers. Each picture key must
// be present in the game data's ui pictures, where AddPage looks it up.
constexpr std::array<Rule, 6> rules = {{
    {"help_six", "A six brings a pawn out of its base, and you roll again."},
    {"help_star", "Stars are safe: no pawn is captured on a star."},
    {"help_capture", "Land on another colour's pawn to send it back to its base."},
    {"help_block", "Two pawns of one colour on a square block it for the others."},
    {"help_home", "After its lap, a pawn turns into the home column of its colour."},
    {"help_finish", "Bring all four pawns to the centre: the first seat home wins."},
}};

}  // namespace

namespace HowToPlay {

SixRule SixRuleLine(int sixMax) {
    if (sixMax <= 1) {
        return {"Every roll is a six.", {}};
    }
    // The last roll of the run is the certain six, so a limit of 3 means two misses and then a
    // six.
    const int misses = sixMax - 1;
    // One miss has a sentence of its own, as the general one speaks of "rolls" in the plural.
    if (misses == 1) {
        return {"No one waits long for a six: after a roll without one, the next roll is a six.",
                {}};
    }
    return {"No one waits long for a six: after {n} rolls without one, the next roll is a six.",
            {{"n", std::to_string(misses)}}};
}

Object* AddPage(Scene& scene, const SceneData& data) {
    Assets& assets = scene.GetEngine().GetAssets();
    auto ui = [&](const std::string& key) { return assets.LoadSprite(data.game.ui.at(key)); };
    Object* page = SceneWidgets::AddShade(scene, pageName, nullptr);
    ImageWidget* card =
        SceneWidgets::AddImage(scene, "HowToPlayCard", page, ui("panel"), {0, 0}, {520, 900});
    card->preserveAspect = false;
    card->sliceBorder = 56;
    TextLabel* title = SceneWidgets::AddLabel(scene, "HowToPlayTitle", page, {0, 400}, {360, 60},
                                              42, "How to play");
    title->color = ink;
    title->bold = true;
    // Shared by the corner icon and the button at the bottom. Both are children of the page they
    // hide.
    auto close = [page] { page->SetActive(false); };
    SceneWidgets::AddButton(scene, "HowToPlayClose", page, ui("icon_close"), {212, 400}, {60, 60},
                            "", 0)
        ->onClick = close;

    // Rows step down by 108 from 318 to -222, which leaves y at -330 after the loop; the line on
    // sixes then sits at -300. Another row would push that line into the button at -375.
    float y = 318;
    for (std::size_t k = 0; k < rules.size(); ++k) {
        const std::string name = std::string(pageName) + "-" + std::to_string(k + 1);
        Object* row = scene.CreateObject(name, page);
        row->localPosition = {0, y, 0};
        SceneWidgets::AddImage(scene, name + "-Picture", row, ui(rules[k].picture), {-160, 0},
                               {150, 105});
        TextLabel* line = SceneWidgets::AddLabel(scene, name + "-Text", row, {75, 0}, {300, 100},
                                                 22, rules[k].line);
        line->color = ink;
        line->align = TextAlign::Left;
        y -= 108;
    }
    // Created without text, so AddLabel attaches no LocalText; the one added below is the only one
    // and also carries the value for {n}.
    TextLabel* six =
        SceneWidgets::AddLabel(scene, "HowToPlay-Sixes", page, {0, y + 30}, {460, 60}, 20);
    SixRule sixRule = SixRuleLine(data.game.SixMax);
    six->Owner()->AddComponent<LocalText>()->SetSource(std::move(sixRule.source),
                                                       std::move(sixRule.places));
    six->color = ink;
    SceneWidgets::AddButton(scene, "HowToPlayDone", page, ui("button"), {0, -375}, {220, 66},
                            "Got it", 28)
        ->onClick = close;
    page->SetActive(false);
    return page;
}

Object* AddButton(Scene& scene, Assets& assets, const SceneData& data, const std::string& name,
                  Object* parent, Vec2 at) {
    ButtonWidget* button = SceneWidgets::AddButton(
        scene, name, parent, assets.LoadSprite(data.game.ui.at("button_round")), at, {56, 56}, "?",
        34);
    // The scene is held by reference, so it must outlive the button.
    button->onClick = [&scene] { Open(scene); };
    return button->Owner();
}

void Open(Scene& scene) {
    // The page is inactive until opened, so the search has to take in hidden objects. A scene
    // without the page is left as it is.
    if (Object* page = scene.FindByName(pageName, true)) {
        page->SetActive(true);
    }
}

}  // namespace HowToPlay
