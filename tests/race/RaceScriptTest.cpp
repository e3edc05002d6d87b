#include <gtest/gtest.h>

#include <string>

#include "tests/app/LudoProcess.h"

namespace {

// The program itself, driven by taps alone: two races, one won by each player, the replay
// between them and the way back to the menu.
TEST(RaceScript, TapsAlonePlayBothWinnersReplayAndLeave) {
    TempDir folder;
    const LudoRun run = RunLudo(
        folder, {"--headless", "--scene", "Race", "--seed", "7", "--log", folder / "log.txt",
                 "--script", LUDO_TEST_DIR "/scripts/both_winners.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = ReadWhole(folder / "log.txt");
    const auto first = log.find("Race: Player 1 Wins");
    const auto second = log.find("Race: Player 2 Wins");
    ASSERT_NE(first, std::string::npos) << log;
    ASSERT_NE(second, std::string::npos) << log;
    EXPECT_LT(first, second);
}

}  // namespace
