#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/storage/Settings.h"
#include "tests/app/LudoProcess.h"

namespace {

// Two copies of the game launched together on one data folder, again and again: each splash
// counts its view, and the store's lock keeps every one of them.
TEST(TwoCopies, LaunchedTogetherOnOneFolderTheyLoseNoView) {
    TempDir folder;
    std::ofstream(folder / "menu.txt") << "until-scene MainMenu 10\nquit\n";
    constexpr int pairs = 20;
    for (int pair = 0; pair < pairs; ++pair) {
        const LudoChild one = StartLudo(folder, {"--headless", "--script", folder / "menu.txt"});
        const LudoChild two = StartLudo(folder, {"--headless", "--script", folder / "menu.txt"});
        ASSERT_EQ(FinishLudo(one).status, 0);
        ASSERT_EQ(FinishLudo(two).status, 0);
    }
    Settings settings(folder / "data/settings.json");
    EXPECT_EQ(settings.GetInt("WatchCount"), 2 * pairs);
    EXPECT_EQ(settings.GetInt("WatchCountTotal"), 2 * pairs);
}

}  // namespace
