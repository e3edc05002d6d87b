#include <gtest/gtest.h>

#include <mutex>

#include "audio/AudioManager.h"
#include "match/Player.h"
#include "match/online/OnlineRoom.h"
#include "menus/EndMenu.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/SliderWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/Widget.h"
#include "scenes/ManagerObjects.h"
#include "tests/menu/MenuFixture.h"

namespace {

// Every line of the log while it lives.
struct LogLines {
    LogLines() {
        // The listener captures this object's address, so the object must stay where it was built
        // until the destructor removes the listener.
        id = Log::AddListener([this](Log::Level, std::string_view line) {
            // The lock keeps the list whole if a line is logged from another thread while Has is
            // searching.
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        });
    }
    // Removal comes before the members are destroyed, so no later line can reach a list that is
    // gone.
    ~LogLines() { Log::RemoveListener(id); }
    bool Has(const std::string& text) {
        std::lock_guard lock(mutex);
        // The whole line has to match; a part of it is not enough.
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    int id;
    std::mutex mutex;
    std::vector<std::string> lines;
};

class MainMenuScene : public testing::Test {
public:
    MenuFixture f;

    // Run frames until the named scene is the active one; whether it came within the time.
    bool Until(const std::string& scene, double seconds = 5) {
        // The default of 5 seconds gives at most 300 frames.
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (f.GetEngine().ActiveScene().Name() == scene) {
                // Two more frames let the new scene's objects settle before the caller looks at
                // them.
                f.host.Frames(2);
                return true;
            }
            f.host.Frames(1);
        }
        return false;
    }
    SliderWidget& Slider(const std::string& name) {
        // The result is dereferenced unchecked, so the name must belong to an object with a slider
        // in the active scene.
        return *f.Named(name)->GetComponent<SliderWidget>();
    }

    // The tappable controls shown (the seat cards aside, which hold their seat's controls),
    // each checked to lie on the 540 x 960 screen clear of the others.
    std::vector<std::pair<std::string, Rect>> ControlsApart() {
        std::vector<std::pair<std::string, Rect>> controls;
        for (const auto& object : f.GetEngine().ActiveScene().Objects()) {
            const auto* widget = object->GetComponent<Widget>();
            if (!widget || !object->ActiveInHierarchy() || !widget->Interactable() ||
                object->name.find("-Card") != std::string::npos) {
                continue;
            }
            // At rest: the pulse of the start control is a passing scale.
            const Rect area = widget->CanvasRect();
            const Vec2 half{area.size.x / 2, area.size.y / 2};
            EXPECT_TRUE(area.center.x - half.x >= -270 && area.center.x + half.x <= 270 &&
                        area.center.y - half.y >= -480 && area.center.y + half.y <= 480)
                << object->name << " reaches past the 540 x 960 screen";
            for (const auto& [other, rect] : controls) {
                const bool apart =
                    std::abs(rect.center.x - area.center.x) >= (rect.size.x + area.size.x) / 2 ||
                    std::abs(rect.center.y - area.center.y) >= (rect.size.y + area.size.y) / 2;
                EXPECT_TRUE(apart) << object->name << " overlaps " << other;
            }
            controls.emplace_back(object->name, area);
        }
        return controls;
    }
};

TEST_F(MainMenuScene, EveryControlLiesOnThePortraitScreenClearOfTheOthers) {
    const std::vector<std::pair<std::string, Rect>> controls = ControlsApart();
    // Seat cards aside: the seats' off controls, carousel and board arrows, the switches, the
    // sliders, start, "Play the computer", "Play online", "How to play", the settings cog, exit
    // and race (no web page is configured, so its control does not show).
    EXPECT_EQ(controls.size(), 19u);
    EXPECT_NE(f.Named("SettingsButton"), nullptr);
    EXPECT_NE(f.Named("RaceButton"), nullptr);
    EXPECT_EQ(f.Named("StartButton")->tag, "bigbutton");
    EXPECT_NE(f.Named("BannerPlace"), nullptr);

    // The canvas keeps that area whole on a portrait phone, a wide window and a tall phone.
    for (auto [width, height] :
         {std::pair{540, 960}, std::pair{1280, 720}, std::pair{720, 1600}, std::pair{360, 640}}) {
        f.GetEngine().SetScreenSize(width, height);
        const Canvas& canvas = f.GetEngine().GetCanvas();
        for (const auto& [name, rect] : controls) {
            for (Vec2 corner : {Vec2{rect.Left(), rect.Top()}, Vec2{rect.Right(), rect.Bottom()}}) {
                const Vec2 pixel = canvas.CanvasToScreen(corner);
                EXPECT_TRUE(pixel.x >= -0.5f && pixel.x <= width + 0.5f && pixel.y >= -0.5f &&
                            pixel.y <= height + 0.5f)
                    << name << " leaves a " << width << " x " << height << " screen";
            }
        }
    }
}

TEST_F(MainMenuScene, TheMatchIsPlayedWithTheSeatsKindsCharactersAndBoardChosen) {
    f.Tap("BoardNext");
    f.Tap("MenuSeat-Blue-Off");
    f.Tap("MenuSeat-Green-Card");
    f.Tap("CharacterPrev");
    EXPECT_FALSE(f.Shows("MenuSeat-Green-Level")) << "a human seat has no level";
    f.Tap("ComputerSwitch");
    ASSERT_TRUE(f.Shows("MenuSeat-Green-Level"));
    EXPECT_EQ(f.Named("MenuSeat-Green-Level-Label")->GetComponent<TextLabel>()->text, "Classic");
    ASSERT_TRUE(f.Tap("MenuSeat-Green-Level"));
    EXPECT_EQ(f.Named("MenuSeat-Green-Level-Label")->GetComponent<TextLabel>()->text, "Strong");
    const std::string green = f.Shown(1);
    // The menu shows the board's thumbnail; the match is played on its full picture.
    EXPECT_EQ(f.Menu().board->sprite->name, "wood_thumb");
    ASSERT_TRUE(f.Tap("StartButton"));
    ASSERT_TRUE(Until("BoardScene"));

    GameManger& gm = f.Manager();
    Object* board = f.GetEngine().FindWithTag("board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetComponent<SpriteRenderer>()->sprite->name, "wood");
    ASSERT_EQ(gm.players.size(), 3u);
    EXPECT_EQ(gm.players[1]->player_name, green);
    EXPECT_TRUE(gm.players[1]->isAi);
    EXPECT_EQ(gm.players[1]->level, rules::ComputerLevel::Strong);
    EXPECT_EQ(gm.match.seats[1].level, rules::ComputerLevel::Strong);
    EXPECT_FALSE(gm.players[0]->isAi);
    EXPECT_EQ((std::pair{gm.numberOfPlayers, gm.numberOfAI}), (std::pair{2, 1}));
    EXPECT_EQ(EndMenu::instance->AllBoards[1]->ActiveSelf(), true);

    // Back in the menu: four human seats again, and the board chosen still shows.
    gm.LoadMainScene();
    ASSERT_TRUE(Until("MainMenu"));
    EXPECT_EQ(f.Menu().board->sprite->name, "wood_thumb");
    EXPECT_TRUE(f.Named("Board-wood")->ActiveSelf());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(f.Seat(i).isActive && f.Seat(i).isPlayer) << "seat " << i;
    }
    EXPECT_EQ((std::pair{gm.numberOfPlayers, gm.numberOfAI}), (std::pair{4, 0}));
    EXPECT_TRUE(f.GetEngine().GetInput().CanTap(*f.Named("StartButton")));
}

// Every seat a computer: each shows its level control, clear of every other control, and a tap
// steps it through Easy, Classic and Strong; a human seat's control does nothing.
TEST_F(MainMenuScene, AComputerSeatsLevelStepsThroughTheThreeLevels) {
    for (const char* colour : {"Red", "Green", "Blue", "Yellow"}) {
        f.Tap(std::string("MenuSeat-") + colour + "-Card");
        f.Tap("ComputerSwitch");
        EXPECT_TRUE(f.Shows(std::string("MenuSeat-") + colour + "-Level")) << colour;
    }
    EXPECT_EQ(ControlsApart().size(), 23u);
    std::vector<rules::ComputerLevel> seen;
    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_TRUE(f.Tap("MenuSeat-Blue-Level"));
        seen.push_back(f.Seat(2).level);
    }
    EXPECT_EQ(seen, (std::vector{rules::ComputerLevel::Strong, rules::ComputerLevel::Easy,
                                 rules::ComputerLevel::Classic}));
    f.Menu().StepLevel(2);
    f.Tap("MenuSeat-Blue-Card");
    f.Tap("HumanSwitch");
    EXPECT_FALSE(f.Shows("MenuSeat-Blue-Level"));
    const rules::ComputerLevel kept = f.Seat(2).level;
    f.Menu().StepLevel(2);
    EXPECT_EQ(f.Seat(2).level, kept) << "a human seat's level stays as it is";
}

// "Play online" opens the room screen, the first seat's character to play the device's seat.
TEST_F(MainMenuScene, PlayOnlineTakesTheFirstSeatsCharacterToTheRoomScreen) {
    f.Tap("MenuSeat-Red-Card");
    f.Tap("CharacterNext");
    const std::string first = f.Shown(0);
    ASSERT_TRUE(f.Tap("PlayOnlineButton"));
    ASSERT_TRUE(Until("Room"));
    EXPECT_EQ(OnlineRoom::Of(f.GetEngine()).launch.character, first);
    EXPECT_TRUE(f.Shows("RoomCreate"));
}

TEST_F(MainMenuScene, TheSlidersShowTheStoredValuesAndPlayAtThem) {
    AudioManager& audio = *AudioManager::instance.Get();
    // The game data gives volume 1 and music 0.5; the menu plays at what its sliders show.
    EXPECT_FLOAT_EQ(Slider("VolumeSlider").Value(), 1.f);
    EXPECT_FLOAT_EQ(Slider("MusicSlider").Value(), 0.5f);
    EXPECT_FLOAT_EQ(audio.MusicSource()->Volume(), 0.5f);
    // Setting a slider has to reach both the audio source that plays and the manager's stored
    // value.
    Slider("VolumeSlider").SetValue(0.25f);
    Slider("MusicSlider").SetValue(0.75f);
    EXPECT_FLOAT_EQ(audio.EffectsSource()->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(audio.MusicSource()->Volume(), 0.75f);
    EXPECT_FLOAT_EQ(f.Manager().volume, 0.25f);
    EXPECT_FLOAT_EQ(f.Manager().music, 0.75f);

    f.Tap("StartButton");
    ASSERT_TRUE(Until("BoardScene"));
    f.Manager().LoadMainScene();
    ASSERT_TRUE(Until("MainMenu"));
    // The sliders are found again by name, as the menu scene was loaded a second time. They must
    // take the stored values, not the ones from the game data.
    EXPECT_FLOAT_EQ(Slider("VolumeSlider").Value(), 0.25f);
    EXPECT_FLOAT_EQ(Slider("MusicSlider").Value(), 0.75f);
    EXPECT_FLOAT_EQ(audio.MusicSource()->Volume(), 0.75f);
}

TEST_F(MainMenuScene, TheLinkOpensTheGamesPageTheExitQuitsAndTheBackKeyDoesNothing) {
    LogLines log;
    const int humans = f.Manager().numberOfPlayers;
    f.GetEngine().GetInput().SetKeyHeld(Key::Back, true);
    f.host.Frames(2);
    f.GetEngine().GetInput().SetKeyHeld(Key::Back, false);
    f.host.Frames(2);
    EXPECT_EQ(f.GetEngine().ActiveScene().Name(), "MainMenu");
    EXPECT_EQ(f.Manager().numberOfPlayers, humans);
    EXPECT_FALSE(f.GetEngine().QuitRequested());

    // The back key closes what lies over the menu, and nothing more.
    ASSERT_TRUE(f.Tap("HowToPlayButton"));
    EXPECT_TRUE(f.Shows("HowToPlay"));
    f.GetEngine().GetInput().SetKeyHeld(Key::Back, true);
    f.host.Frames(2);
    f.GetEngine().GetInput().SetKeyHeld(Key::Back, false);
    f.host.Frames(2);
    EXPECT_FALSE(f.Shows("HowToPlay"));
    EXPECT_EQ(f.GetEngine().ActiveScene().Name(), "MainMenu");
    // The pack names no web page: its control does not show.
    EXPECT_FALSE(f.Shows("WebButton"));
    // The exit control asks first; "Stay" keeps the game open, "Close" closes it.
    ASSERT_TRUE(f.Tap("ExitButton"));
    EXPECT_FALSE(f.GetEngine().QuitRequested());
    EXPECT_TRUE(f.Shows("ExitQuestion"));
    ASSERT_TRUE(f.Tap("ExitCancel"));
    EXPECT_FALSE(f.Shows("ExitQuestion"));
    EXPECT_FALSE(f.GetEngine().QuitRequested());
    ASSERT_TRUE(f.Tap("ExitButton"));
    ASSERT_TRUE(f.Tap("ExitConfirm"));
    EXPECT_TRUE(f.GetEngine().QuitRequested());
}

TEST(MainMenuWebPage, ShowsOnlyWithAnAddressAndOpensIt) {
    LogLines log;
    HeadlessEngine host;
    std::string error;
    const auto shipped = ManagerObjects::Load(host.engine.GetAssets().Root(), &error);
    ASSERT_TRUE(shipped) << error;
    auto data = std::make_shared<SceneData>(*shipped);
    data->game.webPage = "https://ludo.example.org/";
    LaunchOptions launch;
    launch.data = data;
    ASSERT_TRUE(RegisterScenes(host.engine, launch, &error)) << error;
    host.engine.LoadScene("MainMenu");
    host.Frames(2);
    Object* web = host.engine.FindByName("WebButton");
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(host.engine.GetInput().TapObject(*web));
    host.Frames(1);
    EXPECT_TRUE(log.Has("Opening web address https://ludo.example.org/"));
}

}  // namespace

namespace {

TEST(TapFeedback, APressDipsTheControlAndDrawsNothingFromTheGamesGenerator) {
    MenuFixture f;
    const std::string before = f.GetEngine().GetRandom().State();
    ASSERT_TRUE(f.Tap("BoardNext"));
    const auto* arrow = f.Named("BoardNext")->GetComponent<Widget>();
    EXPECT_LT(arrow->displayAlpha, 1.0f) << "the press shows";
    EXPECT_EQ(f.GetEngine().GetRandom().State(), before) << "the tap sound picks no recording";
    f.host.Seconds(0.5);
    EXPECT_FLOAT_EQ(arrow->displayAlpha, 1.0f);
}

}  // namespace
