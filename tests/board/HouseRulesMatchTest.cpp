#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/LudoProcess.h"

namespace {

// Whole matches of computer seats on the board under each house rule that is not the classic
// one (and all of them at once): each plays to its end, and its report names the rules. A
// capture without an extra roll hands the turn on while the captured pawns walk home.
TEST(HouseRulesMatches, EachRulePlaysToTheEndAndIsNamedInTheReport) {
    for (const char* rules :
         {"six-guarantee=off", "three-sixes=on", "capture-roll=off", "exact-finish=off",
          "six-guarantee=off,three-sixes=on,capture-roll=off,exact-finish=off"}) {
        TempDir folder;
        const LudoRun run = RunLudo(
            folder, {"--headless", "--network", "offline", "--data-dir", folder.path, "--seeds",
                     "1-4", "--seats", "ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant", "--rules",
                     rules, "--report", folder.path});
        ASSERT_EQ(run.status, 0) << rules << ": " << run.err;
        for (int seed = 1; seed <= 4; ++seed) {
            const auto report = nlohmann::json::parse(
                ReadWhole(folder / ("seed" + std::to_string(seed) + ".json")), nullptr, false);
            ASSERT_TRUE(report.is_object()) << rules << " seed " << seed;
            EXPECT_EQ(report.value("rules", ""), rules) << "seed " << seed;
            EXPECT_EQ(report["ranks"].size(), 4u) << rules << " seed " << seed;
        }
    }
    // The classic rules say nothing of rules, as reports always did.
    TempDir folder;
    const LudoRun classic =
        RunLudo(folder, {"--headless", "--network", "offline", "--data-dir", folder.path, "--seeds",
                         "1-1", "--seats", "ai:tovrine,off,ai:vessaly,off", "--rules",
                         "six-guarantee=on", "--report", folder.path});
    ASSERT_EQ(classic.status, 0) << classic.err;
    EXPECT_FALSE(nlohmann::json::parse(ReadWhole(folder / "seed1.json")).contains("rules"));
}

TEST(HouseRulesMatches, ABadRuleIsRefusedWithOneLine) {
    TempDir folder;
    for (const char* bad : {"three-sixes", "sixes=on", "exact-finish=maybe", ""}) {
        const LudoRun run = RunLudo(folder, {"--headless", "--rules", bad});
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << bad << ": " << run.err;
    }
    const LudoRun resume = RunLudo(
        folder, {"--headless", "--data-dir", folder.path, "--resume", "--rules", "three-sixes=on"});
    EXPECT_EQ(resume.status, 2);
    EXPECT_NE(resume.err.find("--rules"), std::string::npos) << resume.err;
}

}  // namespace
