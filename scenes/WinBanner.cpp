/*
 * Builds a hidden banner and a fixed set of confetti pieces once, then reuses them at each
 * showing. Show fills in the banner, sets up the choices, notes the time and calls Burst, which
 * gives the pieces fresh random starts and speeds. Update ends the banner and the confetti on
 * separate timers and works out each piece's place from its start and age.
 */
#include "scenes/WinBanner.h"

#include <cmath>
#include <utility>

#include "pack/GameDataFile.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/Translator.h"
#include "scenes/ManagerObjects.h"
#include "scenes/SceneWidgets.h"

namespace {

// The seats' colours and gold, for the confetti.
const std::array<Color, 5> confettiColours = {Color::Rgb(235, 87, 87), Color::Rgb(76, 175, 80),
                                              Color::Rgb(66, 133, 244), Color::Rgb(251, 192, 45),
                                              Color::Rgb(255, 214, 90)};

}  // namespace

WinBanner* WinBanner::Build(Scene& scene, const SceneData& data) {
    Assets& assets = scene.GetEngine().GetAssets();
    auto ui = [&](const std::string& key) { return assets.LoadSprite(data.game.ui.at(key)); };
    Object* root = scene.CreateObject("WinBannerRoot");
    // The component sits on the root, which stays active while the banner and the confetti under
    // it are switched on and off, so hiding either does not stop Update.
    auto* self = root->AddComponent<WinBanner>();

    self->banner = scene.CreateObject("WinBanner", root);
    ImageWidget* card = SceneWidgets::AddImage(scene, "WinBannerCard", self->banner, ui("panel"),
                                               {0, 0}, {500, 270});
    card->preserveAspect = false;
    card->sliceBorder = 56;
    self->portrait = SceneWidgets::AddImage(scene, "WinBannerPortrait", self->banner, nullptr,
                                            {-165, 45}, {120, 120});
    self->text =
        SceneWidgets::AddLabel(scene, "WinBannerText", self->banner, {60, 45}, {300, 110}, 34);
    self->text->color = Color::Rgb(50, 40, 60);
    self->text->bold = true;
    self->seeResults =
        SceneWidgets::AddButton(scene, "WinBannerSeeResults", self->banner, ui("button"),
                                {-115, -75}, {210, 66}, "See results", 26);
    self->watch = SceneWidgets::AddButton(scene, "WinBannerWatch", self->banner, ui("button"),
                                          {115, -75}, {210, 66}, "Watch", 26);
    self->banner->SetActive(false);

    self->confetti = scene.CreateObject("WinConfetti", root);
    for (std::size_t k = 0; k < pieces; ++k) {
        ImageWidget* bit = SceneWidgets::AddImage(scene, "WinConfetti-" + std::to_string(k),
                                                  self->confetti, nullptr, {0, 0}, {11, 17});
        bit->fill = true;
        // Colours repeat every five pieces, so piece 5 has the colour of piece 0.
        bit->color = confettiColours[k % confettiColours.size()];
        self->bits[k].widget = bit;
    }
    self->confetti->SetActive(false);
    return self;
}

// The state must never be zero, as xorshift would then return zero for good; from a nonzero seed
// it cannot get there. It carries on between bursts, so a second burst of the same banner falls
// differently.
float WinBanner::Next() {
    // xorshift32: enough for where paper falls.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The low 24 bits over 2^24 give a value from 0 up to but not including 1, and a float holds
    // 24 bits exactly.
    return static_cast<float>(state & 0xffffff) / static_cast<float>(0x1000000);
}

void WinBanner::Burst() {
    const Vec2 visible = GetEngine().GetCanvas().VisibleSize();
    for (Piece& p : bits) {
        p.x = (Next() - 0.5f) * visible.x;
        // Starts up to 220 units above the top edge, so pieces drift into view at different
        // moments.
        p.y = visible.y / 2 + Next() * 220;
        // Between 260 and 520 units a second, which makes 624 to 1248 units over the 2.4 seconds
        // of a burst.
        p.fall = 260 + Next() * 260;
        p.sway = 20 + Next() * 40;
        // Nearly a full turn in radians, so that the pieces do not swing in step.
        p.phase = Next() * 6.28f;
    }
    burstAt = GetEngine().GetTime().time;
    confetti->SetActive(true);
}

void WinBanner::Show(const SpritePtr& picture, const std::string& line,
                     std::function<void()> onSeeResults, std::function<void()> onWatch) {
    portrait->sprite = picture;
    text->text = line;
    text->rightToLeft = Translator::RightToLeft();
    // onSeeResults alone decides whether there are choices; an onWatch given without it is ignored
    // and the banner closes on its timer.
    waitsForChoice = static_cast<bool>(onSeeResults);
    seeResults->Owner()->SetActive(waitsForChoice);
    watch->Owner()->SetActive(waitsForChoice);
    if (waitsForChoice) {
        seeResults->onClick = [this, act = std::move(onSeeResults)] {
            Hide();
            act();
        };
        watch->onClick = [this, act = std::move(onWatch)] {
            Hide();
            // onWatch may be empty even when choices show: the button then only closes the banner.
            // Calling an empty std::function would throw.
            if (act) {
                act();
            }
        };
    }
    banner->SetActive(true);
    shownAt = GetEngine().GetTime().time;
    Burst();
}

void WinBanner::Hide() {
    banner->SetActive(false);
    waitsForChoice = false;
}

bool WinBanner::Shown() const {
    // The pointer is null until Build has filled it in, which counts as not shown.
    return banner && banner->ActiveSelf();
}

void WinBanner::Update() {
    const double now = GetEngine().GetTime().time;
    // A banner with choices has no time limit and waits for a button or a call to Hide.
    if (Shown() && !waitsForChoice && now - shownAt >= ShownSeconds) {
        Hide();
    }
    if (!confetti->ActiveSelf()) {
        return;
    }
    // Subtracted as doubles before narrowing, so the age stays precise however large the clock has
    // grown.
    const float age = static_cast<float>(now - burstAt);
    if (age >= ConfettiSeconds) {
        confetti->SetActive(false);
        return;
    }
    for (Piece& p : bits) {
        Object* o = p.widget->Owner();
        // Computed afresh from the start values, so the frame rate does not alter the path: a
        // piece with y = 500 and fall = 300 is at 200 after one second.
        o->localPosition = {p.x + p.sway * std::sin(p.phase + age * 5), p.y - p.fall * age, 0};
        // The cosine runs between 1 and -1, so the width shrinks to nothing and opens again
        // mirrored, like paper turning over.
        const float turn = std::cos(p.phase + age * 7);
        o->localScale = {turn, 1, 1};
    }
}
