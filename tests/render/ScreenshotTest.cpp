/*
 * Checks what the engine draws by building small scenes, taking a screenshot and comparing single
 * pixels or the extent of bright text with positions worked out by hand. Each test places sprites
 * in world units and widgets in canvas units, and the two mappings below turn both into pixels of
 * a 540 x 960 picture. Probes sit a few pixels inside or outside an expected edge, so a shift or a
 * wrong size shows up as a wrong colour. Tests that draw several cases in one scene destroy the
 * previous widget by its name before adding the next.
 */
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/RawImageWidget.h"
#include "platform/engine/ui/SliderWidget.h"
#include "platform/engine/ui/SwitchWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "tests/render/RenderFixture.h"

// The default camera shows 10 world units over 960 pixels: world (x, y) is at pixel
// (270 + 96x, 480 - 96y). The canvas maps 1:1: canvas (x, y) is at pixel (270 + x, 480 - y).

namespace {

// The bounding box of pixels brighter than a threshold inside an area.
struct Box {
    // Starts inside out, so the first pixel found replaces all four sides through min and max. The
    // sides are inclusive, and right stays -1 when nothing is found.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

// Scans x0 up to but not including x1, and likewise for y. All three channels must exceed 200, so
// pure red, green or blue areas are not counted and only near-white text is.
Box BrightPixels(const Texture& picture, int x0, int y0, int x1, int y1) {
    Box box;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const auto* p =
                &picture.Pixels()[(static_cast<std::size_t>(y) * picture.Width() + x) * 4];
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

}  // namespace

class ScreenshotTest : public RenderFixture {};

TEST_F(ScreenshotTest, ShowsSpriteWidgetAndLabelWhereTheyAreOverTheBackground) {
    // Centred at pixel (270 - 144, 480 - 192) = (126, 288) and 96 pixels wide, so it covers
    // 78..174 across and 240..336 down. The probe at (80, 242) is just inside its top left corner.
    AddSprite(Solid(red, 96, 96), {-1.5f, 2, 0});
    // Centred at pixel (420, 780), covering 370..470 across and 750..810 down; (372, 752) probes
    // its corner.
    auto* panel = AddWidget<ImageWidget>({150, -300}, {100, 60});
    panel->fill = true;
    panel->color = green;
    auto* label = AddWidget<TextLabel>({0, 350}, {400, 100});
    label->text = "Ludo";
    label->fontSize = 60;
    label->bold = true;

    const Texture shot = Shoot();
    ASSERT_EQ(shot.Width(), 540);
    ASSERT_EQ(shot.Height(), 960);
    EXPECT_EQ(At(shot, 126, 288), ToRgb(red));
    EXPECT_EQ(At(shot, 80, 242), ToRgb(red));
    EXPECT_EQ(At(shot, 420, 780), ToRgb(green));
    EXPECT_EQ(At(shot, 372, 752), ToRgb(green));
    // The last two points lie just outside the shapes: (180, 288) is 6 pixels right of the sprite
    // and (420, 815) is 5 below the panel.
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {500, 50}, {270, 600}, {30, 900}, {180, 288}, {420, 815}}) {
        EXPECT_EQ(At(shot, x, y), ToRgb(background)) << x << "," << y;
    }
    // The label's area is 70..470 across and 80..180 down, and the text has to stay within it.
    const Box text = BrightPixels(shot, 0, 0, 540, 400);
    ASSERT_FALSE(text.Empty());
    EXPECT_GT(text.left, 70);
    EXPECT_LT(text.right, 470);
    EXPECT_GT(text.top, 80);
    EXPECT_LT(text.bottom, 180);
    EXPECT_GT(text.right - text.left, 60) << "four letters at 60 pixels are wide";
}

TEST_F(ScreenshotTest, LabelFollowsItsAlignmentAndWrapsToItsWidth) {
    struct Case {
        TextAlign align;
        int expectLeft, expectRight;  // -1 where the side is free
    };
    for (const Case& c : {Case{TextAlign::Left, 70, -1}, Case{TextAlign::Right, -1, 470}}) {
        engine.ActiveScene().Destroy(engine.FindByName("widget"));
        auto* label = AddWidget<TextLabel>({0, 350}, {400, 100});
        label->text = "Six";
        label->align = c.align;
        const Box box = BrightPixels(Shoot(), 0, 0, 540, 400);
        ASSERT_FALSE(box.Empty());
        // The label's sides are at 270 - 200 = 70 and 270 + 200 = 470. The ink may begin a few
        // pixels away from the side, hence the tolerance.
        if (c.expectLeft >= 0) {
            EXPECT_NEAR(box.left, c.expectLeft, 6);
        }
        if (c.expectRight >= 0) {
            EXPECT_NEAR(box.right, c.expectRight, 6);
        }
    }
    engine.ActiveScene().Destroy(engine.FindByName("widget"));
    // No alignment is set here, so this checks that a label centres its text by default: the
    // middle of 70..470 is 270.
    auto* centred = AddWidget<TextLabel>({0, 350}, {400, 100});
    centred->text = "Six";
    const Box one = BrightPixels(Shoot(), 0, 0, 540, 400);
    EXPECT_NEAR((one.left + one.right) / 2, 270, 4);
    // A text wider than its label breaks into more lines.
    centred->text = "a long line of words that cannot fit in four hundred pixels";
    // The search reaches further down than before, to row 480, as the wrapped text grows taller
    // than one line.
    const Box wrapped = BrightPixels(Shoot(), 0, 0, 540, 480);
    EXPECT_GT(wrapped.bottom - wrapped.top, 2 * (one.bottom - one.top));
    EXPECT_GE(wrapped.left, 70);
    EXPECT_LE(wrapped.right, 470);
}

TEST_F(ScreenshotTest, MissingPictureShowsThePlaceholderAndNamesTheFile) {
    std::vector<std::string> errors;
    // The listener writes into a local vector by reference, so it has to be removed before the
    // test returns. That is done before the first ASSERT, which could otherwise leave the test
    // with the listener still registered.
    const int listener = Log::AddListener([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) {
            errors.emplace_back(line);
        }
    });
    AddSprite(engine.GetAssets().LoadSprite("pictures/no-such-picture.png", 64), {0, 0, 0});
    // A sprite that lost its pixels shows the placeholder too.
    auto empty = std::make_shared<Sprite>();
    // Centred at pixel (100, 860), so the picture starts at (52, 812). The sprite it gets has no
    // texture set.
    auto* image = AddWidget<ImageWidget>({-170, -380}, {96, 96});
    image->sprite = empty;
    const Texture shot = Shoot();
    Log::RemoveListener(listener);

    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("no-such-picture.png"), std::string::npos);
    // 64 texels at 64 per unit make 96 pixels from (222, 432); cells are 16 texels (24 px).
    const Rgb magenta{255, 0, 255};
    const Rgb black{0, 0, 0};
    // 12 pixels into the picture is the first cell, 36 pixels is the second. One step across
    // changes the colour and one step across and down changes it back, which tells a chequerboard
    // from stripes.
    EXPECT_EQ(At(shot, 234, 444), magenta);
    EXPECT_EQ(At(shot, 258, 444), black);
    EXPECT_EQ(At(shot, 258, 468), magenta);
    // The same two cells in the widget: 64 - 52 = 12 and 88 - 52 = 36 pixels in.
    EXPECT_EQ(At(shot, 64, 824), magenta);
    EXPECT_EQ(At(shot, 88, 824), black);
}

TEST_F(ScreenshotTest, DrawOrderFollowsSortingOrderThenCreationAndPutsWidgetsOnTop) {
    // This pair is centred at pixel (270, 480), where widgets added further down cover its middle.
    // It is therefore probed 40 pixels to the right, inside the sprite's 222..318 but outside the
    // widgets' 240..300.
    AddSprite(Solid(red, 96, 96), {0, 0, 0}, 1);
    AddSprite(Solid(blue, 96, 96), {0, 0, 0}, 0);  // later but lower order: behind
    AddSprite(Solid(green, 96, 96), {2, -2, 0});
    AddSprite(Solid(blue, 96, 96), {2, -2, 0});  // same order, later: in front
    AddSprite(Solid(red, 96, 96), {-2, -3, 0}, 1000);
    // Canvas units are pixels, so world (-2, -3) is canvas (-192, -288). Even a sorting order of
    // 1000 must not lift a sprite above a widget.
    auto* cover = AddWidget<ImageWidget>({-192, -288}, {50, 50});  // over the last sprite
    cover->fill = true;
    cover->color = blue;
    auto* parent = AddWidget<ImageWidget>({150, 200}, {100, 100});
    parent->fill = true;
    parent->color = red;
    // A child's position counts from its parent, so this one is centred in the parent at pixel
    // (420, 280) and covers 400..440 across, leaving the parent visible at 380.
    auto* child = AddWidget<ImageWidget>({0, 0}, {40, 40}, parent->Owner());
    child->fill = true;
    child->color = green;
    auto* later = AddWidget<ImageWidget>({190, 200}, {20, 100});  // a later root over both
    later->fill = true;
    later->color = blue;
    // Objects kept across scene loads draw too: their sprites by order, their widgets last.
    Object* keptSprite = engine.PersistentScene().CreateObject("kept");
    keptSprite->localPosition = {-2, 2, 0};
    keptSprite->AddComponent<SpriteRenderer>()->sprite = Solid(green, 96, 96);
    // Both sprites are centred at pixel (78, 288). The order of 1 must win over the kept sprite's
    // default order, which shows that sprites of the two scenes are sorted together.
    AddSprite(Solid(red, 96, 96), {-2, 2, 0}, 1);
    Object* keptWidget = engine.PersistentScene().CreateObject("kept");
    auto* banner = keptWidget->AddComponent<ImageWidget>();
    banner->size = {60, 60};
    banner->fill = true;
    banner->color = green;
    // Created after the banner and in the same place, yet expected behind it, because widgets of
    // the persistent scene are drawn after those of the active one.
    auto* under = AddWidget<ImageWidget>({0, 0}, {60, 60});
    under->fill = true;
    under->color = blue;

    const Texture shot = Shoot();
    EXPECT_EQ(At(shot, 78, 288), ToRgb(red));
    EXPECT_EQ(At(shot, 270, 480), ToRgb(green));
    EXPECT_EQ(At(shot, 270 + 40, 480), ToRgb(red)) << "beside the widgets";
    EXPECT_EQ(At(shot, 462, 672), ToRgb(blue));
    EXPECT_EQ(At(shot, 78, 768), ToRgb(blue));
    EXPECT_EQ(At(shot, 420, 280), ToRgb(green));
    EXPECT_EQ(At(shot, 380, 280), ToRgb(red));
    EXPECT_EQ(At(shot, 460, 280), ToRgb(blue));
}

TEST_F(ScreenshotTest, OpacityMultipliesColourAlphaAndDisplayAlphaAndDisabledButtonsDim) {
    enum class Kind { Fill, OpaquePicture, Button, DisabledButton };
    struct Case {
        const char* what;
        Kind kind;
        float alpha, displayAlpha;
        Rgb expected;  // white over the background (10, 20, 30)
    };
    // The two alphas multiply into one opacity a, and each channel is 255a + background * (1 - a).
    // Both halves give a = 0.25, so red is 63.75 + 2.5 * 3 = 71.25. The disabled button is equal
    // in all channels, so it is darkened and lets no background through.
    const Case cases[] = {
        {"opaque", Kind::Fill, 1, 1, {255, 255, 255}},
        {"display alpha half", Kind::Fill, 1, 0.5f, {132, 137, 142}},
        {"both halves", Kind::Fill, 0.5f, 0.5f, {71, 79, 86}},
        {"faded out", Kind::Fill, 1, 0, {10, 20, 30}},
        // An opaque picture is copied rather than blended, but only while nothing fades it.
        {"opaque picture", Kind::OpaquePicture, 1, 1, {255, 255, 255}},
        {"opaque picture faded", Kind::OpaquePicture, 1, 0.5f, {132, 137, 142}},
        {"opaque picture see-through", Kind::OpaquePicture, 0.5f, 1, {132, 137, 142}},
        {"enabled button", Kind::Button, 1, 1, {255, 255, 255}},
        {"disabled button", Kind::DisabledButton, 1, 1, {128, 128, 128}},
    };
    // Shared by the three picture cases, so anything kept for this texture while it was drawn
    // faded would show in the case after it.
    const SpritePtr white = Solid(Color::White(), 10, 10);
    for (const Case& c : cases) {
        if (Object* old = engine.FindByName("widget")) {
            engine.ActiveScene().Destroy(old);
        }
        ImageWidget* widget = nullptr;
        if (c.kind == Kind::Button || c.kind == Kind::DisabledButton) {
            auto* button = AddWidget<ButtonWidget>({0, 0}, {100, 100});
            button->interactable = c.kind == Kind::Button;
            widget = button;
        } else {
            widget = AddWidget<ImageWidget>({0, 0}, {100, 100});
        }
        if (c.kind == Kind::OpaquePicture) {
            widget->sprite = white;
        } else {
            widget->fill = true;
        }
        widget->color = {1, 1, 1, c.alpha};
        widget->displayAlpha = c.displayAlpha;
        // Near is used instead of equality because blending may round either way: half opacity
        // gives 132.5 for red.
        const Rgb seen = At(Shoot(), 270, 480);
        EXPECT_TRUE(Near(seen, c.expected)) << c.what << ": " << seen;
    }
}

TEST_F(ScreenshotTest, ChangedPixelsAreUploadedAgain) {
    // 8 texels at 8 per unit make one world unit. After the change 4 texels make half a unit,
    // 246..294 across, which still covers the probed centre.
    SpritePtr sprite = Solid(red, 8, 8, 8);
    AddSprite(sprite, {0, 0, 0});
    EXPECT_EQ(At(Shoot(), 270, 480), ToRgb(red));
    std::vector<std::uint8_t> greenPixels(4 * 4 * 4, 0);
    // i points at the green byte of each pixel, so i + 2 is its alpha byte; red and blue keep
    // their initial 0.
    for (std::size_t i = 1; i < greenPixels.size(); i += 4) {
        greenPixels[i] = 255;
        greenPixels[i + 2] = 255;  // alpha
    }
    // The texture object stays the same while its pixels and size change, so a copy remembered by
    // object alone would still show red.
    sprite->texture->SetPixels(4, 4, std::move(greenPixels));
    EXPECT_EQ(At(Shoot(), 270, 480), ToRgb(green));
}

TEST_F(ScreenshotTest, SliderFillsUpToItsValueAndSwitchShowsItsState) {
    auto* slider = AddWidget<SliderWidget>({0, -100}, {200, 20});  // x 170..370, y 570..590
    slider->color = green;
    slider->SetValueWithoutNotify(0.25f);
    auto* on = AddWidget<SwitchWidget>({-150, 100}, {80, 40});  // x 80..160, y 360..400
    on->SetIsOnWithoutNotify(true);
    auto* off = AddWidget<SwitchWidget>({150, 100}, {80, 40});  // x 380..460
    const Texture shot = Shoot();

    // The value 0.25 lies at 170 + 0.25 * 200 = 220, so 190 is in the filled part, 320 in the
    // empty part and 220 on the knob.
    EXPECT_EQ(At(shot, 190, 580), ToRgb(green));
    EXPECT_EQ(At(shot, 320, 580), Rgb(70, 70, 82));
    EXPECT_EQ(At(shot, 220, 580), Rgb(255, 255, 255)) << "knob at the value";
    EXPECT_EQ(At(shot, 95, 380), Rgb(76, 175, 80)) << "on: green, knob right";
    EXPECT_EQ(At(shot, 140, 380), Rgb(255, 255, 255));
    EXPECT_EQ(At(shot, 445, 380), Rgb(120, 120, 130)) << "off: grey, knob left";
    // Nothing sets the second switch, so it also checks that a new switch starts off.
    EXPECT_EQ(At(shot, 400, 380), Rgb(255, 255, 255));
    (void)off;
}

TEST_F(ScreenshotTest, PreserveAspectFitsThePictureInsideItsArea) {
    auto* image = AddWidget<ImageWidget>({-100, 0}, {100, 100});  // x 120..220, y 430..530
    // 40 x 20 fitted into 100 x 100 becomes 100 x 50, rows 455..505, so rows 440 and 520 fall in
    // the bands.
    image->sprite = Solid(red, 40, 20);
    image->preserveAspect = true;
    auto* stretched = AddWidget<ImageWidget>({100, 0}, {100, 100});  // x 320..420
    stretched->sprite = Solid(red, 40, 20);
    auto* raw = AddWidget<RawImageWidget>({0, -200}, {100, 100});  // x 220..320, y 630..730
    // Only the texture is kept; the sprite around it is a temporary. Fitted, 20 x 40 becomes 50 x
    // 100, columns 245..295, so column 230 is in a band.
    raw->texture = Solid(blue, 20, 40)->texture;
    raw->preserveAspect = true;
    const Texture shot = Shoot();

    EXPECT_EQ(At(shot, 170, 480), ToRgb(red));
    EXPECT_EQ(At(shot, 170, 440), ToRgb(background)) << "a 2:1 picture leaves bands above";
    EXPECT_EQ(At(shot, 170, 520), ToRgb(background)) << "and below";
    EXPECT_EQ(At(shot, 370, 440), ToRgb(red)) << "stretched fills its area";
    EXPECT_EQ(At(shot, 270, 680), ToRgb(blue));
    EXPECT_EQ(At(shot, 230, 680), ToRgb(background)) << "a 1:2 texture leaves bands beside";
}

TEST_F(ScreenshotTest, ASlicedPictureKeepsItsBorderAndStretchesItsMiddle) {
    // A 30 px picture: a 10 px red frame around a blue middle.
    auto texture = std::make_shared<Texture>(30, 30, "frame");
    std::vector<std::uint8_t> rgba(30 * 30 * 4);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool frame = x < 10 || x >= 20 || y < 10 || y >= 20;
            std::uint8_t* p = &rgba[static_cast<std::size_t>(y * 30 + x) * 4];
            p[0] = frame ? 255 : 0;
            p[2] = frame ? 0 : 255;
            p[3] = 255;
        }
    }
    texture->SetPixels(30, 30, std::move(rgba));
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;

    // 300 x 300 on the canvas, centred: pixels 120..420 across, 330..630 down.
    auto* image = AddWidget<ImageWidget>({0, 0}, {300, 300});
    image->sprite = sprite;
    // Equals the frame's width in the picture, so the red frame is exactly the part that keeps its
    // size.
    image->sliceBorder = 10;
    const Texture shot = Shoot();
    const Rgb frame{255, 0, 0};
    const Rgb middle{0, 0, 255};
    EXPECT_EQ(At(shot, 125, 335), frame);   // a corner keeps its 10 units
    EXPECT_EQ(At(shot, 270, 335), frame);   // the top side stays 10 units high
    // 15 pixels in from the corner at (120, 330). Stretching the whole picture tenfold would make
    // the frame 100 pixels wide and this point red.
    EXPECT_EQ(At(shot, 135, 345), middle);  // stretched whole, this would still be frame
    EXPECT_EQ(At(shot, 270, 480), middle);
    EXPECT_EQ(At(shot, 415, 625), frame);
}
