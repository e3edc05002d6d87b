#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "extras/FollowThePath.h"
#include "extras/GameControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/Translator.h"
#include "scenes/SceneRegistry.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

// The race scene as `ludo --scene Race` opens it, in the headless engine.
struct RaceScene {
    explicit RaceScene(std::uint64_t seed = 1) : host(seed) {
        std::string error;
        EXPECT_TRUE(RegisterScenes(host.engine, {}, &error)) << error;
        host.engine.LoadScene("Race");
        host.Frames(2);
        AudioManager::instance->onRequest = [this](const SoundRequest& request) {
            if (request.set == "general" && request.key == "Roll") {
                ++rollSounds;
            }
        };
    }

    Object* Named(const std::string& name) { return host.engine.FindByName(name, true); }
    bool Shown(const std::string& name) { return Named(name)->ActiveInHierarchy(); }
    bool CanTap(const std::string& name) { return host.engine.GetInput().CanTap(*Named(name)); }
    bool Tap(const std::string& name) { return host.engine.GetInput().TapObject(*Named(name)); }
    std::string Scene() { return host.engine.ActiveScene().Name(); }
    std::string WinText() { return Named("WhoWinsText")->GetComponent<TextLabel>()->text; }

    // Tap the die whenever it takes a tap until the race is won; every token that stops rests
    // exactly on a waypoint of its path. The number of throws.
    int PlayToTheEnd() {
        int throws = 0;
        for (int frame = 0; frame < 60 * 600 && !GameControl::gameOver; ++frame) {
            if (CanTap("RaceDice")) {
                EXPECT_TRUE(Tap("RaceDice"));
                ++throws;
            }
            host.Frames(1);
            for (int player : {1, 2}) {
                const FollowThePath& token = *GameControl::Token(player);
                const int on = player == 1 ? GameControl::player1StartWaypoint
                                           : GameControl::player2StartWaypoint;
                if (!token.moveAllowed) {
                    EXPECT_EQ(token.Owner()->Position(),
                              token.waypoints[static_cast<std::size_t>(on)])
                        << "player " << player << " stopped off waypoint " << on;
                }
            }
        }
        return throws;
    }

    HeadlessEngine host;
    int rollSounds = 0;
};

TEST(RaceScene, TheDieTakesNoTapWhileItRollsOrATokenWalks) {
    RaceScene race;
    ASSERT_TRUE(race.CanTap("RaceDice"));
    ASSERT_TRUE(race.Tap("RaceDice"));
    race.host.Frames(1);
    EXPECT_EQ(race.rollSounds, 1);
    // Rolling: the throw is not made yet and a second tap is refused.
    EXPECT_FALSE(race.CanTap("RaceDice"));
    EXPECT_FALSE(race.Tap("RaceDice"));
    EXPECT_EQ(GameControl::diceSideThrown, 0);
    while (!GameControl::AnyTokenWalking()) {
        race.host.Frames(1);
        ASSERT_LT(race.host.engine.GetTime().frameCount, 200u);
    }
    const int thrown = GameControl::diceSideThrown;
    EXPECT_GE(thrown, 1);
    EXPECT_LE(thrown, 6);
    int refused = 0;
    while (GameControl::AnyTokenWalking()) {
        EXPECT_FALSE(race.Tap("RaceDice"));
        ++refused;
        race.host.Frames(1);
        ASSERT_LT(race.host.engine.GetTime().frameCount, 2000u);
    }
    EXPECT_GT(refused, 5);
    EXPECT_EQ(GameControl::diceSideThrown, thrown);
    EXPECT_EQ(race.rollSounds, 1);
    EXPECT_EQ(GameControl::player1StartWaypoint, thrown);
    EXPECT_EQ(GameControl::Token(2)->waypointIndex, 0);
    EXPECT_TRUE(race.Shown("Player2MoveText"));
    race.host.Frames(1);
    EXPECT_TRUE(race.CanTap("RaceDice"));
}

// Taps alone play a race to either winner; the win card covers the turn indicators and takes
// the replay, which starts a clean race; the back control leaves for the main menu.
TEST(RaceScene, TapsAlonePlayARaceToItsWinnerThenReplayAndLeave) {
    struct Case {
        std::uint64_t seed;
        const char* winner;
    };
    for (const Case& c : {Case{1, "Player 1 Wins"}, Case{4, "Player 2 Wins"}}) {
        RaceScene race(c.seed);
        const int throws = race.PlayToTheEnd();
        ASSERT_TRUE(GameControl::gameOver) << c.winner;
        EXPECT_EQ(race.WinText(), c.winner);
        EXPECT_EQ(race.rollSounds, throws);
        race.host.Frames(1);
        EXPECT_TRUE(race.Shown("WhoWinsText"));
        EXPECT_TRUE(race.Shown("WinCard"));
        // The winner's character gets the banner: the pack's first two characters race when
        // none were chosen.
        EXPECT_TRUE(race.Shown("WinBanner"));
        EXPECT_EQ(race.Named("WinBannerText")->GetComponent<TextLabel>()->text,
                  c.seed == 1 ? "Tovrine wins the race!" : "Plumco wins the race!");
        EXPECT_FALSE(race.CanTap("RaceDice"));
        EXPECT_FALSE(race.Tap("RaceDice"));

        ASSERT_TRUE(race.Tap("Replay"));
        race.host.Frames(2);
        EXPECT_EQ(race.Scene(), "Race");
        EXPECT_FALSE(GameControl::gameOver);
        EXPECT_FALSE(race.Shown("WinCard"));
        EXPECT_FALSE(race.Shown("WhoWinsText"));
        EXPECT_TRUE(race.Shown("Player1MoveText"));
        EXPECT_EQ(GameControl::Token(1)->waypointIndex, 0);
        EXPECT_EQ(GameControl::player2StartWaypoint, 0);
        race.PlayToTheEnd();
        EXPECT_TRUE(GameControl::gameOver);

        ASSERT_TRUE(race.Tap("Back"));
        race.host.Frames(2);
        EXPECT_EQ(race.Scene(), "MainMenu");
        // The race's handles read empty once its scene has gone.
        EXPECT_EQ(GameControl::Token(1), nullptr);
        GameControl::MovePlayer(1);
    }
}

TEST(RaceScene, TheBackKeyLeavesForTheMainMenuMidRace) {
    RaceScene race;
    ASSERT_TRUE(race.Tap("RaceDice"));
    race.host.Frames(20);
    race.host.engine.GetInput().SetKeyHeld(Key::Back, true);
    race.host.Frames(2);
    race.host.engine.GetInput().SetKeyHeld(Key::Back, false);
    race.host.Frames(2);
    EXPECT_EQ(race.Scene(), "MainMenu");
    // The menu's race control opens a fresh race, run by the first two seats' characters.
    ASSERT_TRUE(race.Tap("MenuSeat-Red-Off"));
    race.host.Frames(1);
    ASSERT_TRUE(race.Tap("RaceButton"));
    race.host.Frames(2);
    EXPECT_EQ(race.Scene(), "Race");
    EXPECT_EQ(race.Named("Player1MoveText")->GetComponent<TextLabel>()->text, "Plumco to move");
    EXPECT_EQ(race.Named("Player2MoveText")->GetComponent<TextLabel>()->text, "Vessaly to move");
    EXPECT_EQ(GameControl::diceSideThrown, 0);
    EXPECT_TRUE(race.CanTap("RaceDice"));
}

// In another language the race reads in it, and the banner still goes to the player who won.
TEST(RaceScene, InFrenchTheSecondPlayersWinIsBanneredAsTheirs) {
    {
        RaceScene race(4);
        // The scenes take the system's language: French is chosen over it, as the settings do.
        ASSERT_TRUE(Translator::Use("fr", std::string(LUDO_ASSETS_DIR) + "/locale", nullptr));
        race.host.engine.LoadScene("Race");
        race.host.Frames(2);
        EXPECT_EQ(race.Named("Player1MoveText")->GetComponent<TextLabel>()->text,
                  "Au tour de Tovrine");
        race.PlayToTheEnd();
        race.host.Frames(1);
        EXPECT_EQ(race.WinText(), "Le joueur 2 gagne");
        EXPECT_EQ(race.Named("WinBannerText")->GetComponent<TextLabel>()->text,
                  "Plumco gagne la course !");
    }
    Translator::Use("en", std::string(LUDO_ASSETS_DIR) + "/locale", nullptr);
}

}  // namespace
