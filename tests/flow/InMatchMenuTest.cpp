#include <gtest/gtest.h>

#include "match/Advertising.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/SliderWidget.h"
#include "tests/flow/MenuStandIn.h"

namespace {

const std::vector<MenuSeat> FourHumans = {Human("tovrine"), Human("plumco"), Human("vessaly"),
                                          Human("gorrant")};
// These seats play by themselves, for tests that need a match to move on or end without taps.
const std::vector<MenuSeat> FourComputers = {Computer("tovrine"), Computer("plumco"),
                                             Computer("vessaly"), Computer("gorrant")};

// A match of the flow with taps and the back key as a person gives them.
struct InMatch : MenuFlow {
    // Choose has to come first, because it fills the seats and the board that Start then sets the
    // match up from.
    explicit InMatch(const std::vector<MenuSeat>& seats, int board = 0) {
        Choose(seats, board);
        Start();
    }
    // A failed ASSERT leaves only this helper, so the calling test still goes on. The frame at the
    // end gives the tap time to take effect before the caller looks.
    void Tap(const std::string& name) {
        Object* o = Named(name);
        ASSERT_TRUE(o) << name;
        ASSERT_TRUE(GetEngine().GetInput().TapObject(*o)) << name << " takes no tap now";
        host.Frames(1);
    }
    // Press and release both come before the frame, so one call is one whole key stroke and the
    // key is not left held for the next call.
    void Back() {
        GetEngine().GetInput().SetKeyHeld(Key::Back, true);
        GetEngine().GetInput().SetKeyHeld(Key::Back, false);
        host.Frames(1);
    }
    bool Shows(const std::string& name) { return Named(name)->ActiveInHierarchy(); }
    // Wait for the results panel to come in once the match is over.
    bool ResultsShown() {
        // The answer is taken before the extra half second, which runs whether or not the panel
        // came in.
        const bool shown = PlayUntil([&] { return Shows("ResultsPanel"); }, 3);
        host.Seconds(0.5);
        return shown;
    }
    float TimeScale() { return GetEngine().GetTime().timeScale; }
    SliderWidget* Slider(const std::string& name) {
        return Named(name)->GetComponent<SliderWidget>();
    }
};

// The match begins with one human and two computers, so the 4 and 0 expected in the menu can't
// simply be left over from the seats chosen.
TEST(InMatchMenu, BackFromAPausedMatchArrivesAtNormalSpeedWithFourHumanSeats) {
    InMatch match({Human("tovrine"), Computer("plumco"), Off(), Computer("gorrant")});
    GameManger& manager = match.Manager();
    match.host.Seconds(3);
    match.Tap("Pause");
    ASSERT_TRUE(match.Shows("PausePanel"));
    EXPECT_EQ(match.TimeScale(), 0);
    match.Tap("PauseMainMenu");
    match.host.Frames(2);
    EXPECT_EQ(match.SceneName(), GameManger::mainMenuScene);
    EXPECT_EQ(match.TimeScale(), 1);
    EXPECT_EQ(manager.numberOfPlayers, 4);
    EXPECT_EQ(manager.numberOfAI, 0);
    EXPECT_EQ(manager.index, 0);
    EXPECT_FALSE(manager.isRestart);
    EXPECT_FALSE(manager.current_player);
}

TEST(InMatchMenu, PausingShowsAndPlaysTheStoredVolumesAndResumingStoresTheSliders) {
    InMatch match(FourHumans);
    GameManger& manager = match.Manager();
    AudioManager& audio = *AudioManager::instance.Get();
    // The two values differ from each other, so a mix-up of effects and music would show in the
    // checks below.
    manager.volume = 0.3f;
    manager.music = 0.6f;
    match.Tap("Pause");
    EXPECT_FLOAT_EQ(match.Slider("PauseVolume")->Value(), 0.3f);
    EXPECT_FLOAT_EQ(match.Slider("PauseMusic")->Value(), 0.6f);
    EXPECT_FLOAT_EQ(audio.EffectsSource()->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(audio.MusicSource()->Volume(), 0.6f);

    // A move of a slider changes the sound at once; the value is stored when play resumes.
    match.Slider("PauseVolume")->SetValue(0.8f);
    match.Slider("PauseMusic")->SetValue(0.1f);
    EXPECT_FLOAT_EQ(audio.EffectsSource()->Volume(), 0.8f);
    EXPECT_FLOAT_EQ(audio.MusicSource()->Volume(), 0.1f);
    EXPECT_FLOAT_EQ(manager.volume, 0.3f);
    match.Tap("PauseResume");
    EXPECT_FALSE(match.Shows("PausePanel"));
    EXPECT_EQ(match.TimeScale(), 1);
    EXPECT_FLOAT_EQ(manager.volume, 0.8f);
    EXPECT_FLOAT_EQ(manager.music, 0.1f);

    // Going back from the pause panel keeps what the sliders were moved to as well.
    match.Tap("Pause");
    match.Slider("PauseMusic")->SetValue(0.45f);
    match.Tap("PauseMainMenu");
    EXPECT_FLOAT_EQ(manager.music, 0.45f);
}

TEST(InMatchMenu, TheBackKeyPausesResumesAndClosesTheOpenPanel) {
    InMatch match(FourComputers);
    GameManger& manager = match.Manager();
    match.Back();
    EXPECT_TRUE(match.Shows("PausePanel"));
    EXPECT_EQ(match.TimeScale(), 0);
    // Four computer seats need no taps to play on, so an index that stays put is the work of the
    // pause.
    const int index = manager.index;
    match.host.Seconds(5);
    EXPECT_EQ(manager.index, index) << "the paused match stands still";
    // "How to play" over the pause panel closes first.
    match.Tap("PauseHowToPlay");
    EXPECT_TRUE(match.Shows("HowToPlay"));
    match.Back();
    EXPECT_FALSE(match.Shows("HowToPlay"));
    EXPECT_TRUE(match.Shows("PausePanel"));
    EXPECT_EQ(match.TimeScale(), 0);
    match.Back();
    EXPECT_FALSE(match.Shows("PausePanel"));
    EXPECT_EQ(match.TimeScale(), 1);
    EXPECT_FALSE(match.GetEngine().GetInput().CanTap(*match.Named("PauseClose")));

    ASSERT_TRUE(match.PlayUntil([&] { return manager.gameOver; }, 1500));
    ASSERT_TRUE(match.ResultsShown());
    // With the results showing, the first press only closes them, and it takes a second one to
    // open the pause panel.
    match.Back();
    EXPECT_FALSE(match.Shows("ResultsPanel"));
    EXPECT_FALSE(match.Shows("PausePanel"));
    match.Back();
    EXPECT_TRUE(match.Shows("PausePanel"));
}

TEST(InMatchMenu, ARestartFromThePausePanelRunsGameTimeAgain) {
    InMatch match(FourComputers);
    match.Tap("Pause");
    match.Tap("PauseRestart");
    EXPECT_EQ(match.TimeScale(), 1);
    match.ExpectMatchReady();
    // The player is read only after the wait, when it is known to belong to the scene now active.
    // A pointer taken before the restart could refer to the board that was left.
    Player* first = match.Manager().current_player.Get();
    EXPECT_TRUE(match.PlayUntil([&] { return first->stats.rolls > 0; }, 2.0))
        << "the restarted match stands still";
}

TEST(InMatchMenu, TheResultsPanelRestartsOrGoesBack) {
    for (const bool restart : {true, false}) {
        InMatch match({Computer("tovrine"), Computer("plumco"), Off(), Off()});
        ASSERT_TRUE(match.PlayUntil([&] { return match.Manager().gameOver; }, 1500));
        ASSERT_TRUE(match.ResultsShown());
        // The old board's address is only compared later and never followed, since the restart
        // replaces that object.
        Object* before = match.Named("Board");
        match.Tap(restart ? "ResultsRestart" : "ResultsMainMenu");
        if (restart) {
            match.ExpectMatchReady();
            EXPECT_NE(match.Named("Board"), before);
            EXPECT_EQ(match.Manager().numberOfAI, 2);
        } else {
            match.host.Frames(2);
            EXPECT_EQ(match.SceneName(), GameManger::mainMenuScene);
        }
    }
}

// An advertising layer with a full-screen advert loaded, which goes on as the real one does
// only when the test ends the advert.
struct LoadedAdvert : Advertising {
    // The layer is current just as long as this object lives. A test declares it after the match,
    // so it is destroyed first and no pointer to it stays behind while the match is torn down.
    LoadedAdvert() { SetCurrent(this); }
    ~LoadedAdvert() override { SetCurrent(nullptr); }
    bool InterstitialLoaded() const override { return true; }
    // Showing only counts and calls nothing back, which keeps the way out waiting until the test
    // calls Finish.
    void ShowInterstitial() override { ++shown; }
    bool BannerLoaded() const override { return true; }
    void ShowBanner() override { ++banners; }
    void HideBanner() override {}
    // Stands for the end of the advert: the manager's isRestart at this moment decides between a
    // new match and the menu.
    void Finish() {
        GameManger& manager = *GameManger::instance.Get();
        manager.isRestart ? manager.RestartGame() : manager.LoadMainScene();
    }
    int shown = 0;
    int banners = 0;
};

TEST(InMatchMenu, WithAnAdvertLoadedTheWayOutWaitsForItsEndAndTheBoardBehindItStandsStill) {
    for (const bool restart : {true, false}) {
        InMatch match({Computer("tovrine"), Computer("plumco"), Computer("vessaly"), Off()});
        LoadedAdvert advert;
        GameManger& manager = match.Manager();
        // Stopping at the first rank leaves the match unfinished, with two of the three computers
        // still to play, so the board could move on behind the advert.
        ASSERT_TRUE(match.PlayUntil([&] { return manager.ranks.size() == 1; }, 1500));
        Object* before = match.Named("Board");
        restart ? EndMenu::instance->Restart() : EndMenu::instance->BackToMain();
        EXPECT_EQ(advert.shown, 1);
        match.host.Seconds(10);
        EXPECT_EQ(match.Named("Board"), before) << "the advert is still showing";
        EXPECT_EQ(manager.index, 0) << "the board behind the advert played on";
        // Three computers began and one has its rank. During the advert a restart already counts
        // all 3 again, while the way back still counts 2.
        EXPECT_EQ(manager.numberOfAI, restart ? 3 : 2);
        EXPECT_EQ(manager.ranks.size(), 1u);
        advert.Finish();
        if (restart) {
            match.ExpectMatchReady();
            EXPECT_EQ(manager.players.size(), 3u);
            EXPECT_EQ(advert.banners, 0);
        } else {
            match.host.Frames(2);
            EXPECT_EQ(match.SceneName(), GameManger::mainMenuScene);
            EXPECT_EQ(advert.banners, 1) << "the menu shows the banner";
        }
    }
}

// The board is entered, left and entered again, each time with a match in progress; nothing
// of one visit reaches into the next (the sanitizers watch every one).
TEST(InMatchMenu, TenVisitsToTheBoardEachWithAMatchInProgress) {
    MenuFlow flow(9);
    GameManger& manager = flow.Manager();
    std::vector<const Object*> boards;
    for (int visit = 0; visit < 10; ++visit) {
        // Even visits seat two computers and a human, odd ones four computers, and the board goes
        // round 0, 1, 2. Visit 4, for example, has the mixed seats on board 1.
        flow.Choose(visit % 2 ? FourComputers
                              : std::vector<MenuSeat>{Computer("brixel"), Off(),
                                                      Computer("quellop"), Human("dunsorel")},
                    visit % 3);
        flow.Start();
        boards.push_back(flow.Named("Board"));
        const std::size_t seats = manager.players.size();
        // PlayUntil asks its condition once a frame, which is the pace DriveHumans needs. Without
        // it the human seat of the even visits would never roll.
        ASSERT_TRUE(flow.PlayUntil(
            [&] {
                flow.DriveHumans();
                return manager.index >= 5;
            },
            120))
            << "visit " << visit << " made no progress";
        EXPECT_FALSE(manager.gameOver);
        // The seats were counted before play began, and the sum must still match: 1 + 2 on even
        // visits, 0 + 4 on odd ones.
        EXPECT_EQ(static_cast<int>(seats), manager.numberOfPlayers + manager.numberOfAI);
        EXPECT_EQ(
            flow.GetEngine().FindWithTag("board")->GetComponent<SpriteRenderer>()->sprite->name,
            flow.data->game.boards[static_cast<std::size_t>(visit % 3)].name);
        // Pausing first means each visit is left with game time stopped, so the check in the menu
        // proves that it runs again.
        EndMenu::instance->PauseGame();
        EndMenu::instance->BackToMain();
        flow.host.Frames(2);
        ASSERT_EQ(flow.SceneName(), GameManger::mainMenuScene);
        EXPECT_EQ(flow.GetEngine().GetTime().timeScale, 1);
    }
    // The reference was taken before the first visit, so equal addresses show that no load put
    // another manager in its place.
    EXPECT_EQ(GameManger::instance.Get(), &manager) << "one match manager all along";
}

}  // namespace
