// Seeded headless matches of four computer seats replay exactly: the reports in reports/ were
// written by an earlier build, and every later build must write the same bytes, however the
// engine is made faster.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LudoProcess.h"

namespace {

const char* const fourComputers = "ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant";
constexpr int firstSeed = 1;
constexpr int lastSeed = 20;

std::string Expected(int seed) {
    return ReadWhole(std::string(LUDO_TEST_DIR) + "/reports/seed" + std::to_string(seed) + ".json");
}

TEST(SeededReports, OneProcessPerSeedWritesTheRecordedReport) {
    // A few seeds as separate processes, each as a player would start it.
    for (const int seed : {1, 7, 20}) {
        TempDir folder;
        const LudoRun run =
            RunLudo(folder, {"--headless", "--seed", std::to_string(seed), "--scene", "BoardScene",
                             "--seats", fourComputers, "--report", folder / "report.json"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadWhole(folder / "report.json"), Expected(seed)) << "seed " << seed;
    }
}

TEST(SeededReports, ASeriesInOneProcessWritesTheRecordedReportOfEverySeed) {
    TempDir folder;
    std::filesystem::create_directory(folder / "reports");
    const LudoRun run = RunLudo(folder, {"--headless", "--seeds",
                                         std::to_string(firstSeed) + "-" + std::to_string(lastSeed),
                                         "--seats", fourComputers, "--report", folder / "reports"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (int seed = firstSeed; seed <= lastSeed; ++seed) {
        EXPECT_EQ(ReadWhole(folder / ("reports/seed" + std::to_string(seed) + ".json")),
                  Expected(seed))
            << "seed " << seed;
    }
}

}  // namespace
