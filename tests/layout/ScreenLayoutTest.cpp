#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "match/GameManger.h"
#include "match/MatchSaveFile.h"
#include "match/rules/HouseRules.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/TextLabel.h"
#include "scenes/SceneRegistry.h"
#include "scenes/WinBanner.h"
#include "scenes/board/BoardSceneOnline.h"
#include "tests/engine/HeadlessEngine.h"
#include "tests/layout/ScreenLayout.h"

namespace {

// Phones in portrait (the smallest the game serves, a common one, one at three pixels a
// point as a phone's browser gives it), a desktop window and wide screens.
const ScreenShape shapes[] = {{360, 640, 1}, {540, 960, 1},  {1170, 2532, 3}, {720, 1280, 2},
                              {800, 800, 1}, {1280, 720, 1}, {1920, 1080, 1}};

LaunchOptions Seats(const std::string& seats) {
    LaunchOptions launch;
    launch.seats = seats;
    return launch;
}

// One screen a player meets, opened in the headless engine.
struct Screen {
    explicit Screen(const LaunchOptions& launch, const std::string& scene,
                    const std::string& save = "")
        : host(7) {
        host.layOut = true;
        if (!save.empty()) {
            std::ofstream(host.folder + "/" + MatchSaveFile::fileName, std::ios::binary) << save;
        }
        std::string error;
        EXPECT_TRUE(RegisterScenes(host.engine, launch, &error)) << error;
        host.engine.LoadScene(scene);
        host.Frames(2);
    }

    Object* Named(const std::string& name) { return host.engine.FindByName(name, true); }
    bool Tap(const std::string& name) {
        Object* o = host.engine.FindByName(name);
        const bool tapped = o && host.engine.GetInput().TapObject(*o);
        host.Frames(1);
        return tapped;
    }
    bool Shows(const std::string& name) {
        Object* o = Named(name);
        return o && o->ActiveInHierarchy();
    }
    // Run frames until the named object shows; whether it did within the time.
    bool Until(const std::string& name, double seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (Shows(name)) {
                return true;
            }
            host.Frames(1);
        }
        return Shows(name);
    }

    // Every problem of the screen at every shape, one line each.
    void ExpectClean(const std::string& what) {
        for (const ScreenShape& shape : shapes) {
            const ScreenItems items = GatherAt(host.engine, shape);
            EXPECT_FALSE(items.taps.empty()) << what << ": nothing to tap";
            for (const std::string& problem : LayoutProblems(items, shape)) {
                ADD_FAILURE() << what << " at " << shape.width << " x " << shape.height << " ("
                              << shape.pixelsPerPoint << " px/pt): " << problem;
            }
        }
    }

    HeadlessEngine host;
};

TEST(ScreenLayout, TheMainMenuWithAndWithoutContinue) {
    {
        Screen menu({}, "MainMenu");
        menu.ExpectClean("main menu");
        ASSERT_TRUE(menu.Tap("HowToPlayButton"));
        ASSERT_TRUE(menu.Shows("HowToPlay"));
        menu.ExpectClean("how to play");
        ASSERT_TRUE(menu.Tap("HowToPlayDone"));
        ASSERT_TRUE(menu.Tap("ExitButton"));
        ASSERT_TRUE(menu.Shows("ExitQuestion"));
        menu.ExpectClean("exit question");
    }

    // A save left by a match: the menu shows "Continue" too.
    std::string save;
    {
        Screen board(Seats("ai:tovrine,ai:plumco,off,off"), "BoardScene");
        board.host.Seconds(20);
        GameManger::instance->SavedMatch().Flush();
        std::ifstream in(GameManger::instance->SavedMatch().Path(), std::ios::binary);
        save.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(save.empty());
    Screen resumable({}, "MainMenu", save);
    ASSERT_TRUE(resumable.Shows("ContinueButton"));
    resumable.ExpectClean("main menu with Continue");
}

TEST(ScreenLayout, TheBoardWithTwoToFourSeatsItsPauseAndItsResults) {
    for (const std::string seats :
         {"human:tovrine,ai:plumco,off,off", "human:tovrine,off,ai:vessaly,ai:gorrant",
          "human:tovrine,ai:plumco,ai:vessaly,human:gorrant"}) {
        Screen board(Seats(seats), "BoardScene");
        board.ExpectClean("board " + seats);
        ASSERT_TRUE(board.Tap("Pause"));
        ASSERT_TRUE(board.Shows("PausePanel"));
        board.ExpectClean("pause panel " + seats);
        ASSERT_TRUE(board.Tap("PauseHowToPlay"));
        ASSERT_TRUE(board.Shows("HowToPlay"));
        board.ExpectClean("how to play in a match " + seats);
        ASSERT_TRUE(board.Tap("HowToPlayClose"));
        ASSERT_TRUE(board.Shows("PausePanel"));
    }
    {
        // A human seat's finish, with the choice of the rest at once or watching it.
        Screen board(Seats("human:tovrine,ai:plumco,off,off"), "BoardScene");
        WinBanner* banner = board.host.engine.FindComponent<WinBanner>();
        ASSERT_NE(banner, nullptr);
        banner->Show(
            nullptr, "Tovrine finishes first!", [] {}, [] {});
        board.host.Frames(1);
        ASSERT_TRUE(board.Shows("WinBannerSeeResults"));
        board.ExpectClean("win banner");
    }
    // Every house rule changed: the results name them all in the line over the buttons.
    LaunchOptions launch = Seats("ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant");
    launch.rules = rules::HouseRules{false, true, false, false};
    Screen match(launch, "BoardScene");
    ASSERT_TRUE(match.Until("ResultsPanel", 3600));
    match.host.Seconds(2);
    ASSERT_NE(match.Named("ResultsRules"), nullptr);
    EXPECT_NE(match.Named("ResultsRules")->GetComponent<TextLabel>()->text, "");
    match.ExpectClean("results with house rules");
    // An online room's match plays by the classic rules and names its dice check in that
    // line's place.
    match.Named("ResultsRules")->GetComponent<TextLabel>()->text.clear();
    Object* line = match.Named("ResultsDiceCheck");
    ASSERT_NE(line, nullptr);
    line->GetComponent<TextLabel>()->text =
        BoardSceneOnline::DiceCheckText(0, {"roll 123: seat 4's reveal does not match its "
                                            "commitment"});
    match.ExpectClean("results with a dice check");
}

TEST(ScreenLayout, TheRoomScreen) {
    Screen room({}, "Room");
    room.ExpectClean("room screen");
    ASSERT_TRUE(room.Tap("RoomJoinPad"));
    ASSERT_TRUE(room.Shows("RoomKey-Z"));
    room.ExpectClean("room code pad");
    // The room as its maker sees it, each seat with its longest line.
    room.Named("RoomJoinPage")->SetActive(false);
    room.Named("RoomLobbyPage")->SetActive(true);
    room.Named("RoomCode")->GetComponent<TextLabel>()->text = "WWWWWW";
    for (int k = 1; k <= 4; ++k) {
        room.Named("RoomSeat-" + std::to_string(k))->GetComponent<TextLabel>()->text =
            "Waiting for a player";
    }
    room.host.Frames(1);
    room.ExpectClean("room");
}

TEST(ScreenLayout, TheSplashAndTheRace) {
    {
        Screen splash({}, "Splash");
        splash.ExpectClean("splash");
    }
    Screen race({}, "Race");
    race.ExpectClean("race");
}

}  // namespace
