/*
 * Runs the match manager and the advertising layer headless and checks when house adverts load,
 * how they show and which scene follows them. AdsRun sets the network mode, registers scenes that
 * count their loads, opens "Start" and, when online, waits for both adverts to settle. The tests
 * then drive the layer and read the outcome from the load counters, from objects found by name and
 * from the log. GameManger's isRestart picks where an interstitial leads: true to "BoardScene",
 * false to "MainMenu".
 */
#include <gtest/gtest.h>

#include "match/Advertising.h"
#include "match/GameManger.h"
#include "platform/engine/Network.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "sponsor/AdvertisingLayer.h"
#include "tests/cloud/CloudRun.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

// The match manager and the advertising layer in a scene of their own, with stand-ins for
// the scenes an advert continues to.
struct AdsRun {
    explicit AdsRun(bool online, AdsSettings settings = {}) {
        h.engine.GetNetwork().SetMode(online ? NetworkMode::Online : NetworkMode::Offline);
        h.engine.RegisterScene("MainMenu", [this](Scene&) { ++menuLoads; });
        h.engine.RegisterScene("BoardScene", [this](Scene&) { ++boardLoads; });
        h.engine.RegisterScene("Elsewhere", [](Scene&) {});
        // The settings are captured by value and assigned after AddComponent, so they take effect
        // only where the layer reads them later than its own creation.
        h.engine.RegisterScene("Start", [settings](Scene& scene) {
            scene.CreateObject("GameManger")->AddComponent<GameManger>();
            scene.CreateObject("AdvertisingLayer")->AddComponent<AdvertisingLayer>()->settings =
                settings;
        });
        h.engine.LoadScene("Start");
        // Start-up, then the loads, which read their pictures on threads of their own.
        h.Frames(3);
        // A logged load error ends the wait as well as a finished load, so a test with a missing
        // picture does not run into the step limit. Offline there is no load to wait for.
        if (online) {
            EXPECT_TRUE(StepUntil(h.engine, [this] {
                return (Layer().InterstitialLoaded() || log.ErrorHas("Full-screen advert")) &&
                       (Layer().BannerLoaded() || log.ErrorHas("Banner advert"));
            }));
        }
    }
    Advertising& Layer() { return *Advertising::Current(); }
    Object* Find(const std::string& name) { return h.engine.FindByName(name); }
    void Tap(const std::string& name) { Find(name)->GetComponent<ButtonWidget>()->Click(); }

    HeadlessEngine h;
    LogLines log;
    int menuLoads = 0;
    int boardLoads = 0;
};

TEST(Adverts, LoadWhenOnlineOnly) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        AdsRun run(online);
        EXPECT_EQ(run.Layer().InterstitialLoaded(), online);
        EXPECT_EQ(run.Layer().BannerLoaded(), online);
        EXPECT_EQ(run.log.Count("Advertising initialised (test mode)"), 1);
    }
}

// The click itself continues to the menu and sets the time scale back from 0 to 1, while the
// advert stays up across the scene load. Closing it afterwards must not load the menu a second
// time, so menuLoads stays at 1.
TEST(Adverts, ClickThenCloseGoesBackToTheMenuOnce) {
    AdsSettings settings;
    settings.house.clickUrl = "https://example.org/ludo-night";
    AdsRun run(true, settings);
    GameManger::instance->isRestart = false;
    run.h.engine.SetTimeScale(0);
    run.Layer().ShowInterstitial();
    run.h.Frames(1);
    ASSERT_NE(run.Find("HouseInterstitial"), nullptr);
    EXPECT_NE(run.Find("HouseAdTestMark"), nullptr);
    EXPECT_EQ(run.Find("HouseInterstitialClose"), nullptr);

    run.Tap("HouseInterstitialPicture");
    run.h.Frames(1);
    EXPECT_EQ(run.log.Count("Opening web address https://example.org/ludo-night"), 1);
    EXPECT_EQ(run.menuLoads, 1);
    EXPECT_EQ(run.h.engine.GetTime().timeScale, 1);

    // The close control comes after its delay in real time, paused or not.
    run.h.engine.SetTimeScale(0);
    run.h.Seconds(3.1);
    ASSERT_NE(run.Find("HouseInterstitialClose"), nullptr);
    run.Tap("HouseInterstitialClose");
    run.h.Frames(2);
    EXPECT_EQ(run.Find("HouseInterstitial"), nullptr);
    EXPECT_EQ(run.menuLoads, 1);
    EXPECT_EQ(run.boardLoads, 0);
}

TEST(Adverts, ClosedAdvertRestartsTheMatchOnce) {
    AdsRun run(true);
    GameManger::instance->isRestart = true;
    run.Layer().ShowInterstitial();
    // Tap dereferences what Find returns, so the close control has to exist before it is tapped.
    run.h.Seconds(3.1);
    run.Tap("HouseInterstitialClose");
    run.h.Frames(3);
    EXPECT_EQ(run.boardLoads, 1);
    EXPECT_EQ(run.menuLoads, 0);
}

// With no picture to show, ShowInterstitial has to continue by itself; otherwise the player would
// be stuck, as there is no advert to close.
TEST(Adverts, AdvertThatCannotShowContinuesOnce) {
    AdsSettings settings;
    settings.house.interstitialPicture = "pictures/ads/missing.png";
    AdsRun run(true, settings);
    EXPECT_FALSE(run.Layer().InterstitialLoaded());
    EXPECT_TRUE(run.log.ErrorHas("Full-screen advert not loaded"));
    GameManger::instance->isRestart = false;
    run.Layer().ShowInterstitial();
    run.h.Frames(3);
    EXPECT_EQ(run.Find("HouseInterstitial"), nullptr);
    EXPECT_EQ(run.menuLoads, 1);
}

TEST(Adverts, BannerShowsAtTheTopOfTheMenuAndGoesWithIt) {
    AdsRun run(true);
    GameManger::instance->LoadMainScene();
    run.h.Frames(2);
    ASSERT_EQ(run.menuLoads, 1);
    Object* banner = run.Find("HouseBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->localPosition.x, 0);
    EXPECT_EQ(banner->localPosition.y, 480 - 45);
    run.h.engine.LoadScene("Elsewhere");
    run.h.Frames(2);
    EXPECT_EQ(run.Find("HouseBanner"), nullptr);
}

TEST(Adverts, TestModeOffLeavesTheMarkOut) {
    AdsSettings settings;
    settings.testMode = false;
    AdsRun run(true, settings);
    EXPECT_EQ(run.log.Count("Advertising initialised"), 1);
    run.Layer().ShowInterstitial();
    run.h.Frames(1);
    // Asserted first, because a missing mark proves nothing unless the advert is on screen.
    ASSERT_NE(run.Find("HouseInterstitial"), nullptr);
    EXPECT_EQ(run.Find("HouseAdTestMark"), nullptr);
}

}  // namespace
