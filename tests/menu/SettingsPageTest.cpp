/*
 * Drives the main menu's settings page by taps and slider values in the headless engine, then
 * checks what they leave behind: stored keys, the manager's fields, the current language. Each
 * test opens the page with SettingsButton before it touches a control there. The first test goes
 * on into a match to see the stored choices applied.
 */
#include <gtest/gtest.h>

#include "match/PlayerSettings.h"
#include "platform/engine/Assets.h"
#include "platform/engine/storage/Settings.h"
#include "platform/engine/ui/SliderWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/Translator.h"
#include "tests/menu/MenuFixture.h"

namespace {

class SettingsPage : public testing::Test {
public:
    // Translator is used through static calls, outside the fixture, so a language left in force
    // would carry over to the next test. The engine still exists here, as members are destroyed
    // after this body has run.
    ~SettingsPage() override {
        Translator::Use("en", f.GetEngine().GetAssets().Root() + "/locale", nullptr);
    }
    Settings& Stored() { return f.GetEngine().GetSettings(); }
    bool Until(const std::string& scene) {
        // The limit of 600 frames makes a scene that never opens fail the caller's assertion
        // instead of hanging the run.
        for (int frame = 0; frame < 600; ++frame) {
            if (f.GetEngine().ActiveScene().Name() == scene) {
                f.host.Frames(2);
                return true;
            }
            f.host.Frames(1);
        }
        return false;
    }

    MenuFixture f;
};

TEST_F(SettingsPage, ChoicesAreStoredAKeyEachAndTakenByTheNextMatch) {
    EXPECT_FALSE(f.Shows("SettingsPanel"));
    ASSERT_TRUE(f.Tap("SettingsButton"));
    ASSERT_TRUE(f.Shows("SettingsPanel"));
    for (const char* control : {"SettingsRule-three-sixes", "SettingsRule-capture-roll",
                                "SettingsVibration", "SettingsFast"}) {
        EXPECT_TRUE(f.Tap(control)) << control;
    }
    // The fallback of -1 is neither on nor off, so a missing key fails the check. The six
    // guarantee and exact finish read 1 though neither was tapped.
    EXPECT_EQ(Stored().GetInt(PlayerSettings::threeSixesKey, -1), 1);
    EXPECT_EQ(Stored().GetInt(PlayerSettings::captureRollKey, -1), 0);
    EXPECT_EQ(Stored().GetInt(PlayerSettings::sixGuaranteeKey, -1), 1);
    EXPECT_EQ(Stored().GetInt(PlayerSettings::exactFinishKey, -1), 1);
    EXPECT_EQ(Stored().GetInt(PlayerSettings::vibrationKey, -1), 1);
    EXPECT_EQ(Stored().GetInt(PlayerSettings::speedKey, -1), 1);
    ASSERT_TRUE(f.Tap("SettingsDone"));
    EXPECT_FALSE(f.Shows("SettingsPanel"));

    ASSERT_TRUE(f.Tap("StartButton"));
    ASSERT_TRUE(Until("BoardScene"));
    // Changes just the two tapped rules from their defaults, so the comparison also catches any
    // other rule that moved.
    rules::HouseRules expected;
    expected.threeSixesLoseTurn = true;
    expected.captureExtraRoll = false;
    EXPECT_EQ(f.Manager().match.rules, expected);
    EXPECT_TRUE(f.Manager().vibration);
    EXPECT_FLOAT_EQ(f.Manager().AiDelay(), GameManger::AiRollDelay / 2);
}

TEST_F(SettingsPage, ItsSlidersMoveTheMenusOwn) {
    ASSERT_TRUE(f.Tap("SettingsButton"));
    auto* page = f.Named("SettingsVolume")->GetComponent<SliderWidget>();
    auto* menu = f.Named("VolumeSlider")->GetComponent<SliderWidget>();
    page->SetValue(0.25f);
    EXPECT_FLOAT_EQ(menu->Value(), 0.25f);
    EXPECT_FLOAT_EQ(f.Manager().volume, 0.25f);
    f.Named("SettingsMusic")->GetComponent<SliderWidget>()->SetValue(0.5f);
    EXPECT_FLOAT_EQ(f.Named("MusicSlider")->GetComponent<SliderWidget>()->Value(), 0.5f);
    EXPECT_FLOAT_EQ(f.Manager().music, 0.5f);
}

TEST_F(SettingsPage, TheLanguageStepsFromTheSystemsThroughEveryOneAndBack) {
    ASSERT_TRUE(f.Tap("SettingsButton"));
    auto* name = f.Named("SettingsLanguageName")->GetComponent<TextLabel>();
    EXPECT_EQ(name->text, "System language");
    // No stored key stands for the system's language. Next goes from there to index 0, then 1; two
    // steps of Prev undo that and remove the key.
    EXPECT_FALSE(Stored().HasKey(PlayerSettings::languageKey));
    ASSERT_TRUE(f.Tap("SettingsLanguageNext"));
    ASSERT_TRUE(f.Tap("SettingsLanguageNext"));
    EXPECT_EQ(Stored().GetInt(PlayerSettings::languageKey, -1), 1);
    EXPECT_EQ(Translator::Current(), "hi");
    EXPECT_EQ(name->text, Translator::Languages()[1].name);
    ASSERT_TRUE(f.Tap("SettingsLanguagePrev"));
    ASSERT_TRUE(f.Tap("SettingsLanguagePrev"));
    EXPECT_FALSE(Stored().HasKey(PlayerSettings::languageKey));
    EXPECT_EQ(Translator::Current(), "en") << "the tests' system speaks English";
    // Back from the first, the last.
    ASSERT_TRUE(f.Tap("SettingsLanguagePrev"));
    EXPECT_EQ(Stored().GetInt(PlayerSettings::languageKey, -1),
              static_cast<int>(Translator::Languages().size()) - 1);
}

}  // namespace
