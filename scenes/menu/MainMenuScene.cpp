#include "scenes/menu/MainMenuScene.h"

#include <array>
#include <cctype>
#include <string>

#include "audio/SceneMusicStarter.h"
#include "match/PlayersColors.h"
#include "match/UIPlayer.h"
#include "menus/BoardChoice.h"
#include "menus/MainMenu.h"
#include "menus/SettingsMenu.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PackArrival.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/SliderWidget.h"
#include "platform/engine/ui/SwitchWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/RtlShaper.h"
#include "platform/text/Translator.h"
#include "scenes/HowToPlay.h"
#include "scenes/SceneWidgets.h"
#include "scenes/SettingsPanel.h"
#include "scenes/menu/MenuContinue.h"
#include "scenes/menu/MenuOnline.h"
#include "scenes/menu/MenuOverlays.h"
#include "scenes/menu/MenuPackMark.h"
#include "scenes/menu/MenuSeatView.h"
#include "scenes/race/RaceScene.h"

namespace {

using SceneWidgets::AddImage;

// The pack's palette: outlines and text on the cream cards, and the seats' light tints.
const Color ink = Color::Rgb(58, 46, 77);
// Entry k is the card tint of seatColours[k], so the two arrays must be reordered together.
const std::array<Color, 4> seatTints = {Color::Rgb(250, 190, 184), Color::Rgb(188, 232, 196),
                                        Color::Rgb(186, 214, 246), Color::Rgb(253, 234, 168)};
// This is the seat order of the whole menu: it sets the place in the row, the object names and the
// index the seat callbacks pass on. The seatFrames of the game data are read with the same index,
// so they must follow this order too.
const std::array<PlayersColors, 4> seatColours = {PlayersColors::Red, PlayersColors::Green,
                                                  PlayersColors::Blue, PlayersColors::Yellow};

// Rows of the layout, from the top of the 540 x 960 canvas (y up, centre 0). Every control
// takes taps over 44 points even where the canvas is drawn at two thirds of its size (a
// 360 x 640 phone), so that rows stand at least 66 units apart.
constexpr float bannerY = 480 - MainMenuScene::bannerHeight / 2;
constexpr float seatY = 300;
constexpr float seatStep = 130;
constexpr float cardY = 85;
constexpr float carouselY = 120;
constexpr float switchY = -65;
constexpr float boardY = -160;
constexpr float sliderY = -282;
constexpr float quickY = -352;
constexpr float bottomY = -430;
// The icons at the ends of the rows.
constexpr float edgeX = 232;
// Height of a computer seat's level control over the seat's centre: on the card's top edge,
// where it stands in for the card's "CPU" mark.
constexpr float levelY = 90;

// Raises the first byte only, so "forest" becomes "Forest". The cast to unsigned char is needed
// because toupper is undefined for negative values, which a plain char can hold for bytes outside
// ASCII.
std::string Capitalised(std::string text) {
    if (!text.empty()) {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return text;
}

struct Builder {
    Scene& scene;
    const SceneData& data;
    Assets& assets;
    MainMenu& menu;
    std::shared_ptr<const SceneData> shared;

    SpritePtr Ui(const std::string& key) { return assets.LoadSprite(data.game.ui.at(key)); }

    // The carousels run the way the language reads: 1 left to right, -1 right to left, with
    // the arrow pointing on and the arrow pointing back.
    static float Reading() { return Translator::RightToLeft() ? -1.f : 1.f; }
    static const char* Onward() { return Translator::RightToLeft() ? "arrow_left" : "arrow_right"; }
    static const char* Back() { return Translator::RightToLeft() ? "arrow_right" : "arrow_left"; }

    // A tappable picture; what it does is captured by pointer to the menu of this scene.
    ButtonWidget* Button(const std::string& name, Object* parent, const std::string& picture,
                         Vec2 at, Vec2 size, std::function<void()> onClick) {
        Object* o = scene.CreateObject(name, parent);
        o->localPosition = {at.x, at.y, 0};
        auto* button = o->AddComponent<ButtonWidget>();
        button->sprite = Ui(picture);
        button->size = size;
        // The default suits icons, whose shape must not be stretched; Seat turns it off again for
        // its card, which has to fill a tall 104 by 168.
        button->preserveAspect = true;
        button->onClick = std::move(onClick);
        return button;
    }

    // A cream card of the pack, its rounded corners kept at any size.
    ImageWidget* Card(const std::string& name, Object* parent, Vec2 at, Vec2 size, Color tint) {
        ImageWidget* card = AddImage(scene, name, parent, Ui("panel"), at, size);
        card->preserveAspect = false;
        card->sliceBorder = 40;
        card->color = tint;
        return card;
    }

    // The bold, outlined style of the menu's captions. Text that must be plain, such as the
    // character's name in Carousel, calls SceneWidgets::AddLabel directly.
    TextLabel* Label(const std::string& name, Object* parent, Vec2 at, Vec2 size, float fontSize,
                     const std::string& text) {
        TextLabel* label = SceneWidgets::AddLabel(scene, name, parent, at, size, fontSize, text);
        label->bold = true;
        label->outline = true;
        return label;
    }

    void Seat(int i) {
        const auto k = static_cast<std::size_t>(i);
        const std::string c = ColorName(seatColours[k]);
        const std::string name = "MenuSeat-" + c;
        Object* o = scene.CreateObject(name);
        o->localPosition = {-1.5f * seatStep + seatStep * static_cast<float>(i), seatY, 0};
        auto* seat = o->AddComponent<UIPlayer>();
        // Every seat starts on and human, as the counts of the match manager do.
        seat->isActive = true;
        seat->isPlayer = true;
        seat->player_color = seatColours[k];
        seat->highlight = assets.LoadSprite(data.game.seatFrames[k], 256);

        auto* card = Button(name + "-Card", o, "panel", {0, 0}, {104, 180},
                            [m = &menu, i] { m->SelectPlayer(i); });
        card->preserveAspect = false;
        card->sliceBorder = 40;
        card->color = seatTints[k];
        seat->background = card;
        seat->image = AddImage(scene, name + "-Portrait", o,
                               assets.LoadSprite(data.game.blank, 256), {0, 38}, {84, 84});
        AddImage(scene, name + "-Frame", o, seat->highlight, {0, 38}, {84, 84});
        auto* view = o->AddComponent<MenuSeatView>();
        view->seat = seat;
        view->card = card;
        view->kind = Label(name + "-Kind", o, {30, 72}, {60, 24}, 18, "");
        view->namePicture = AddImage(scene, name + "-Name", o, nullptr, {0, -22}, {100, 25});
        // The control that applies shows: on for a seat that is off, off for one that is on.
        view->onControl = Button(name + "-On", o, "icon_add", {0, -56}, {44, 44}, [m = &menu, i] {
                              m->ToggleOn(i);
                          })->Owner();
        view->offControl =
            Button(name + "-Off", o, "icon_close", {0, -56}, {44, 44}, [m = &menu, i] {
                m->ToggleOff(i);
            })->Owner();
        view->onControl->SetActive(false);
        // On the card's top edge, shown for a computer seat.
        view->level = SceneWidgets::AddButton(scene, name + "-Level", o, Ui("button"), {0, levelY},
                                              {96, 32}, "Classic", 17);
        view->level->onClick = [m = &menu, i] { m->StepLevel(i); };
        view->level->Owner()->SetActive(false);
        menu.uIPlayers.push_back(seat);
    }

    // A preview of the carousel inside its holder, which hides when there is nothing to show.
    ImageWidget* Preview(const std::string& name, float x) {
        Object* holder = scene.CreateObject(name + "Holder");
        holder->localPosition = {x, carouselY, 0};
        ImageWidget* preview = AddImage(scene, name, holder, nullptr, {0, 0}, {80, 80});
        preview->color = Color::Rgb(255, 255, 255, 200);
        return preview;
    }

    void Carousel() {
        Card("CharacterCard", nullptr, {0, cardY}, {520, 220}, Color::White());
        menu.leftImage = Preview("CharacterLeft", -140);
        menu.rightImage = Preview("CharacterRight", 140);
        menu.midImage =
            AddImage(scene, "CharacterMiddle", nullptr, nullptr, {0, carouselY}, {120, 120});
        menu.highlight =
            AddImage(scene, "CharacterFrame", nullptr, nullptr, {0, carouselY}, {120, 120});
        Button("CharacterPrev", nullptr, Back(), {-222 * Reading(), carouselY}, {52, 52},
               [m = &menu] { m->ChangePlayerImage(-1); });
        Button("CharacterNext", nullptr, Onward(), {222 * Reading(), carouselY}, {52, 52},
               [m = &menu] { m->ChangePlayerImage(1); });
        menu.midName = AddImage(scene, "CharacterName", nullptr, nullptr, {0, 36}, {170, 40});
        TextLabel* text =
            SceneWidgets::AddLabel(scene, "CharacterText", nullptr, {0, 2}, {300, 30}, 22);
        text->color = ink;
        text->Owner()->AddComponent<RtlShaper>();
        menu.midText = text;
    }

    SwitchWidget* Switch(const std::string& name, const std::string& caption, float x, bool on,
                         std::function<void(bool)> onChange) {
        // The caption's box ends at x - 122 + 75 = x - 47, and the switch, 84 wide, begins at x -
        // 42. Right alignment thus keeps every caption 5 units from its switch, however short the
        // text is.
        TextLabel* label =
            Label(name + "-Label", nullptr, {x - 122, switchY}, {150, 40}, 24, caption);
        label->align = TextAlign::Right;
        Object* o = scene.CreateObject(name);
        o->localPosition = {x, switchY, 0};
        auto* toggle = o->AddComponent<SwitchWidget>();
        toggle->onSprite = Ui("switch_on");
        toggle->offSprite = Ui("switch_off");
        toggle->size = {84, 45};
        // Sets the first state without a notification, and before the callback is attached, so
        // building the menu does not run the toggle methods on a seat.
        toggle->SetIsOnWithoutNotify(on);
        toggle->onValueChanged = std::move(onChange);
        return toggle;
    }

    void Switches() {
        // Each switch acts, then the pair shows the current seat's kind again: tapping the
        // switch of the kind the seat already has changes nothing.
        menu.player = Switch("HumanSwitch", "Human", -55, true, [m = &menu](bool) {
            m->TogglePlayer();
            m->ShowKind();
        });
        menu.ai = Switch("ComputerSwitch", "Computer", 195, false, [m = &menu](bool) {
            m->ToggleAI();
            m->ShowKind();
        });
    }

    void Boards() {
        menu.board = AddImage(scene, "BoardPicture", nullptr, nullptr, {0, boardY}, {110, 110});
        for (const BoardChoiceData& choice : data.game.boards) {
            Object* o = scene.CreateObject("Board-" + choice.name);
            o->localPosition = {0, boardY - 72, 0};
            auto* board = o->AddComponent<BoardChoice>();
            board->picture = assets.LoadSprite(choice.picture);
            board->thumbnail = assets.LoadSprite(choice.thumbnail);
            Label("Board-" + choice.name + "-Label", o, {0, 0}, {150, 28}, 20,
                  Capitalised(choice.name));
            o->SetActive(false);
            menu.allBoardsObj.push_back(o);
        }
        Button("BoardPrev", nullptr, Back(), {-110 * Reading(), boardY}, {52, 52},
               [m = &menu] { m->ChangeBoardDirection(-1); });
        Button("BoardNext", nullptr, Onward(), {110 * Reading(), boardY}, {52, 52},
               [m = &menu] { m->ChangeBoardDirection(1); });
    }

    SliderWidget* Slider(const std::string& name, const std::string& icon, float x,
                         std::function<void(float)> onChange) {
        // The icon is 40 wide and ends at x - 90, while the track starts at x - 80, so x places
        // icon and slider as one pair with 10 units between them.
        AddImage(scene, name + "-Icon", nullptr, Ui(icon), {x - 110, sliderY}, {40, 40});
        Object* o = scene.CreateObject(name);
        o->localPosition = {x, sliderY, 0};
        auto* slider = o->AddComponent<SliderWidget>();
        slider->size = {160, 22};
        slider->track = Ui("slider_track");
        slider->fillSprite = Ui("slider_fill");
        slider->knob = Ui("slider_knob");
        slider->onValueChanged = std::move(onChange);
        return slider;
    }

    void Sliders() {
        // A move reaches the sound at once and is kept: the main menu's sliders always show.
        menu.volume = Slider("VolumeSlider", "icon_sound", -125, [m = &menu](float v) {
            m->ChangeVolume(v);
            m->SetVolumeAndMusic();
        });
        menu.music = Slider("MusicSlider", "icon_music", 140, [m = &menu](float v) {
            m->CHangeMusic(v);
            m->SetVolumeAndMusic();
        });
    }

    void BottomRow() {
        ButtonWidget* start = SceneWidgets::AddButton(scene, "StartButton", nullptr, Ui("button"),
                                                      {0, bottomY}, {200, 70}, "Start", 32);
        start->Owner()->tag = "bigbutton";
        start->onClick = [m = &menu, start] {
            // One match per tap: a second tap while the board loads does nothing.
            start->interactable = false;
            m->StartGAme();
        };
        if (PackArrival::Pending()) {
            auto* mark = scene.CreateObject("StartPackMark")->AddComponent<MenuPackMark>();
            mark->fullWidth = 150;
            mark->bar = AddImage(scene, "StartPackBar", start->Owner(), Ui("slider_fill"), {0, -24},
                                 {4, 8});
            mark->bar->preserveAspect = false;
        }
        // Beside the start control, shown only while a saved match can be resumed.
        ButtonWidget* resume = SceneWidgets::AddButton(
            scene, "ContinueButton", nullptr, Ui("button"), {MenuContinue::continueX, bottomY},
            {MenuContinue::width, 70}, "Continue", 26);
        auto* keeper = scene.CreateObject("Continue")->AddComponent<MenuContinue>();
        keeper->start = start;
        keeper->button = resume;
        keeper->data = shared;
        // Closing is the browser's there; on the desktop the control asks first.
        Object* exit = Button("ExitButton", nullptr, "icon_close", {-edgeX, bottomY}, {56, 56},
                              [&engine = scene.GetEngine()] {
                                  if (Object* ask = engine.FindByName("ExitQuestion", true)) {
                                      ask->SetActive(true);
                                  }
                              })
                           ->Owner();
#ifdef __EMSCRIPTEN__
        exit->SetActive(false);
#else
        (void)exit;
#endif
        // The game's web page, when the pack gives one.
        Object* web = Button("WebButton", nullptr, "icon_web", {edgeX, boardY}, {56, 56},
                             [m = &menu, url = data.game.webPage] { m->GoToWebPage(url); })
                          ->Owner();
        web->SetActive(!data.game.webPage.empty());
        // The two-player race, a game of its own beside the match.
        // It is run by the characters of the first two seats that are on.
        Button("RaceButton", nullptr, "icon_race", {edgeX, bottomY}, {56, 56},
               [&engine = scene.GetEngine(), m = &menu] {
                   std::array<std::string, 2> keys;
                   std::size_t found = 0;
                   for (const UIPlayer* seat : m->uIPlayers) {
                       if (found < keys.size() && seat && seat->isActive && seat->image &&
                           seat->image->sprite) {
                           keys[found++] = seat->image->sprite->name;
                       }
                   }
                   RaceScene::ChooseCharacters(keys[0], keys[1]);
                   engine.LoadScene(RaceScene::sceneName);
               });
        // One tap to play alone against three computer seats.
        ButtonWidget* quick =
            SceneWidgets::AddButton(scene, "PlayComputerButton", nullptr, Ui("button"),
                                    {-62, quickY}, {230, 60}, "Play the computer", 22);
        quick->onClick = [m = &menu] { m->PlayTheComputer(); };
        // Friends on their own devices, in a room joined by its code.
        MenuOnline::AddButton(scene, Ui("button"), {148, quickY}, {180, 60});
        HowToPlay::AddButton(scene, assets, data, "HowToPlayButton", nullptr, {-edgeX, boardY});
    }

    // The question the exit control asks before the app closes.
    void ExitQuestion() {
        Object* panel = SceneWidgets::AddShade(scene, "ExitQuestion", nullptr);
        Card("ExitCard", panel, {0, 0}, {440, 260}, Color::White());
        TextLabel* question = SceneWidgets::AddLabel(scene, "ExitText", panel, {0, 50}, {380, 50},
                                                     34, "Close the game?");
        question->color = ink;
        question->bold = true;
        ButtonWidget* close = SceneWidgets::AddButton(scene, "ExitConfirm", panel, Ui("button"),
                                                      {-100, -50}, {180, 66}, "Close", 26);
        close->onClick = [m = &menu] { m->ExitGame(); };
        ButtonWidget* stay = SceneWidgets::AddButton(scene, "ExitCancel", panel, Ui("button"),
                                                     {100, -50}, {180, 66}, "Stay", 26);
        stay->onClick = [panel] { panel->SetActive(false); };
        panel->SetActive(false);
    }
};

}  // namespace

void MainMenuScene::Build(Scene& scene, const std::shared_ptr<const SceneData>& data) {
    ManagerObjects::Create(scene, *data);
    scene.CreateObject("Music")->AddComponent<SceneMusicStarter>("BackGround", "GameMusic");
    // The sponsor's banner goes here; the menu leaves the place empty.
    Object* banner = scene.CreateObject("BannerPlace");
    banner->localPosition = {0, bannerY, 0};
    TextLabel* title = SceneWidgets::AddLabel(scene, "GameTitle", nullptr, {0, bannerY - 4},
                                              {300, 60}, 46, "Ludo");
    title->bold = true;
    title->outline = true;

    auto* menu = scene.CreateObject("MainMenu")->AddComponent<MainMenu>();
    Builder builder{scene, *data, scene.GetEngine().GetAssets(), *menu, data};
    for (int i = 0; i < 4; ++i) {
        builder.Seat(i);
    }
    builder.Carousel();
    builder.Switches();
    builder.Boards();
    builder.Sliders();
    builder.BottomRow();
    // The settings page over the menu, opened by the cog left of "Play the computer"; the back key
    // closes it as it closes the other pages.
    ButtonWidget* cog =
        builder.Button("SettingsButton", nullptr, "icon_settings", {-edgeX, quickY}, {56, 56}, {});
    SettingsMenu* settings = SettingsPanel::Build(scene, *data, menu->volume, menu->music);
    cog->onClick = [settings] { settings->Open(); };
    settings->reloadOnDirection = sceneName;
    builder.ExitQuestion();
    HowToPlay::AddPage(scene, *data);
    scene.CreateObject("Overlays")->AddComponent<MenuOverlays>()->overlays = {
        "HowToPlay", "ExitQuestion", "SettingsPanel"};
}
