/*
 * Checks how the game behaves as the menu opens: stepping the board carousel, creating or reading
 * the stored advert counts, pulsing the start control and reporting a lost connection. Tests of
 * the menu itself drive a MenuFlow. Those that need settings in place beforehand build a bare
 * HeadlessEngine, write the settings, and only then register and load the scene. Log listeners
 * collect lines into local vectors and are removed by id before those vectors go out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Network.h"
#include "platform/engine/storage/Settings.h"
#include "tests/flow/MenuStandIn.h"

namespace {

struct CarouselCase {
    int from;
    int step;
    int shows;
};

// The board carousel runs over three boards and wraps at both ends; one board shows at a time.
class BoardCarousel : public ::testing::TestWithParam<CarouselCase> {};

TEST_P(BoardCarousel, StepsAndWrapsAtBothEnds) {
    MenuFlow flow;
    flow.Choose({Human("tovrine"), Human("plumco"), Off(), Off()}, GetParam().from);
    GameManger& manager = flow.Manager();
    // One step from the chosen board; the loop below then looks at all three boards, so an old
    // board left active fails as surely as a wrong index.
    manager.ChangeBoardDirection(GetParam().step);
    EXPECT_EQ(manager.board_index, GetParam().shows);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(flow.boards[static_cast<std::size_t>(k)]->ActiveSelf(), k == GetParam().shows)
            << "board " << k;
    }
}

// Each row reads from, step, shows: -1 from board 0 wraps to 2, and +1 from board 2 wraps to 0.
INSTANTIATE_TEST_SUITE_P(Steps, BoardCarousel,
                         ::testing::Values(CarouselCase{0, -1, 2}, CarouselCase{2, +1, 0},
                                           CarouselCase{0, +1, 1}, CarouselCase{2, -1, 1},
                                           CarouselCase{1, +1, 2}));

TEST(StartUp, TheAdvertCountsAreSetUpAtFirstStartAndReadBackLater) {
    {
        MenuFlow flow;
        Settings& settings = flow.GetEngine().GetSettings();
        // The fallback of -1 tells a missing key from a stored 0, so these two checks pass only if
        // start-up wrote the counts.
        EXPECT_EQ(settings.GetInt("WatchCount", -1), 0);
        EXPECT_EQ(settings.GetInt("DataUpload", -1), 0);
    }
    // A later run finds its counts and leaves them as they are.
    HeadlessEngine host;
    // Must come before LoadScene, so that start-up meets existing values. Neither is 0, so a reset
    // to the first-start value would show.
    host.engine.GetSettings().SetInt("WatchCount", 4);
    host.engine.GetSettings().SetInt("DataUpload", 2);
    std::string error;
    ASSERT_TRUE(RegisterScenes(host.engine, {}, &error)) << error;
    host.engine.LoadScene(GameManger::boardScene);
    host.Frames(2);
    EXPECT_EQ(GameManger::instance->currentWatchCount, 4);
    EXPECT_EQ(host.engine.GetSettings().GetInt("WatchCount"), 4);
    EXPECT_EQ(host.engine.GetSettings().GetInt("DataUpload"), 2);
}

TEST(StartUp, ANegativeAdvertCountIsRefusedAndCountsFromZero) {
    HeadlessEngine host;
    host.engine.GetSettings().SetInt("WatchCount", -40);
    std::string error;
    ASSERT_TRUE(RegisterScenes(host.engine, {}, &error)) << error;
    std::vector<std::string> errors;
    const int id = Log::AddListener([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) {
            errors.emplace_back(line);
        }
    });
    host.engine.LoadScene(GameManger::boardScene);
    host.Frames(2);
    Log::RemoveListener(id);
    EXPECT_EQ(GameManger::instance->currentWatchCount, 0);
    // The refused value is replaced in the settings too, not only in the running count.
    EXPECT_EQ(host.engine.GetSettings().GetInt("WatchCount"), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"WatchCount\" was -40"), std::string::npos) << errors[0];
}

// Scale of an object's x axis over a few seconds of game time, sampled every 0.25 s.
std::vector<float> PulseOf(MenuFlow& flow, const std::string& name) {
    std::vector<float> scales;
    // Twelve samples 0.25 s apart cover 3 s of game time.
    for (int k = 0; k < 12; ++k) {
        flow.host.Seconds(0.25);
        scales.push_back(flow.Named(name)->localScale.x);
    }
    return scales;
}

// A scale stuck at 1 fails the first check and one stuck at 1.2 fails the last, so only a real
// rise and fall passes. The 1e-4 allows for float rounding at the peak.
void ExpectPulse(const std::vector<float>& scales) {
    const auto [low, high] = std::minmax_element(scales.begin(), scales.end());
    EXPECT_GT(*high, 1.15f);
    EXPECT_LE(*high, 1.2f + 1e-4f);
    EXPECT_LT(*low, 1.05f) << "the pulse goes back down";
}

TEST(StartUp, TheStartControlPulsesEveryTimeTheMenuOpens) {
    MenuFlow flow;
    ExpectPulse(PulseOf(flow, "MenuStart"));
    flow.Choose({Computer("tovrine"), Computer("plumco"), Off(), Off()});
    flow.Start();
    EndMenu::instance->BackToMain();
    flow.host.Frames(2);
    // The second pulse is measured only once the menu scene is really back after a match.
    ASSERT_EQ(flow.SceneName(), GameManger::mainMenuScene);
    ExpectPulse(PulseOf(flow, "MenuStart"));
}

TEST(StartUp, AnOfflinePhoneIsToldInTheLog) {
    MenuFlow flow;
    std::vector<std::string> lines;
    const int id =
        Log::AddListener([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
    flow.GetEngine().GetNetwork().SetMode(NetworkMode::Offline);
    EXPECT_FALSE(flow.Manager().CheckForConnection());
    flow.GetEngine().GetNetwork().SetMode(NetworkMode::Online);
    EXPECT_TRUE(flow.Manager().CheckForConnection());
    Log::RemoveListener(id);
    // One line for two checks: the offline call logs it and the online call adds nothing.
    EXPECT_EQ(lines, std::vector<std::string>{"Error. Check internet connection!"});
}

}  // namespace
