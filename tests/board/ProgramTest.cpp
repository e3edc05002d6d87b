#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/LudoProcess.h"

namespace {

TEST(BoardProgram, AComputerMatchPlaysToItsEndAndWritesTheReport) {
    TempDir folder;
    LudoRun run = RunLudo(
        folder, {"--scene", "BoardScene", "--seats", "ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant",
                 "--headless", "--seed", "4", "--report", "r.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(ReadWhole(folder / "r.json"));
    EXPECT_GT(report["seconds"].get<double>(), 0);
    ASSERT_EQ(report["ranks"].size(), 4u);
    for (const auto& rank : report["ranks"]) {
        EXPECT_EQ(rank["kind"], "computer");
        for (const char* field :
             {"colour", "character", "rolls", "sixes", "captures", "finished"}) {
            EXPECT_TRUE(rank.contains(field)) << field;
        }
    }
}

TEST(BoardProgram, BadSeatsOrReportFolderAreRefusedWithStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--seats", "ai:tovrine,ai:nobody,off,off"}, "unknown character \"nobody\""},
        {{"--seats", "ai:tovrine,human:tovrine,off,off"}, "already taken"},
        {{"--seats", "ai:tovrine,off,off,off"}, "at least two seats"},
        {{"--seats", "ai:tovrine,ai:plumco"}, "four comma-separated entries"},
        {{"--report", "no/such/folder/r.json"}, "does not exist"},
    };
    for (const Case& c : cases) {
        TempDir folder;
        std::vector<std::string> args = {"--headless", "--scene", "BoardScene"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        LudoRun run = RunLudo(folder, args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(BoardProgram, AReportThatCannotBeWrittenEndsTheRunWithAFailure) {
    TempDir folder;
    std::filesystem::create_directory(folder / "r.json");
    LudoRun run =
        RunLudo(folder, {"--scene", "BoardScene", "--seats", "ai:tovrine,ai:plumco,off,off",
                         "--headless", "--seed", "4", "--report", "r.json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Match report not written"), std::string::npos) << run.err;
}

}  // namespace
