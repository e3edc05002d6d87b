#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

TEST(BoardProgram, BadSeatsAreRefusedWithStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--seats", "ai:tovrine,ai:nobody,off,off"}, "unknown character \"nobody\""},
        {{"--seats", "ai:tovrine,human:tovrine,off,off"}, "already taken"},
        {{"--seats", "ai:tovrine,off,off,off"}, "at least two seats"},
        {{"--seats", "ai:tovrine,ai:plumco"}, "four comma-separated entries"},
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

// What can stand where the report should go. Anything but a missing or regular file, in a
// folder that takes files, is refused at start and left as it was. The script quits at once,
// so that nothing would be written even if a check let the path through.
TEST(BoardProgram, AReportPathThatIsNotARegularFileIsRefusedAtStart) {
    struct Case {
        const char* name;
        // Makes the path in the folder and gives it; empty when the folder cannot be locked
        // (root writes anywhere).
        std::function<std::string(const TempDir&)> make;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a device", [](const TempDir&) { return std::string("/dev/null"); },
         "--report: /dev/null is a device, not a regular file"},
        {"a pipe",
         [](const TempDir& f) {
             mkfifo((f / "r.json").c_str(), 0600);
             return f / "r.json";
         },
         "r.json is a pipe, not a regular file"},
        {"a link",
         [](const TempDir& f) {
             std::ofstream(f / "target.json") << "{}";
             std::filesystem::create_symlink(f / "target.json", f / "r.json");
             return f / "r.json";
         },
         "r.json is a symbolic link, not a regular file"},
        {"a folder",
         [](const TempDir& f) {
             std::filesystem::create_directory(f / "r.json");
             return f / "r.json";
         },
         "r.json is a folder, not a regular file"},
        {"a missing folder", [](const TempDir&) { return std::string("no/such/folder/r.json"); },
         "--report: the folder no/such/folder does not exist"},
        {"a file for a folder",
         [](const TempDir& f) {
             std::ofstream(f / "file") << "";
             return std::string("file/r.json");
         },
         "--report: file is not a folder"},
        {"a read-only folder",
         [](const TempDir& f) {
             std::filesystem::create_directory(f / "locked");
             std::filesystem::permissions(f / "locked", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
             return geteuid() == 0 ? std::string() : f / "locked/r.json";
         },
         "cannot create files in"},
        // Taken by root too: the process file system has no room for files.
        {"a file system without files", [](const TempDir&) { return std::string("/proc/r.json"); },
         "--report: cannot create files in /proc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const std::string path = c.make(folder);
        if (path.empty()) {
            continue;
        }
        std::ofstream(folder / "quit.txt") << "quit\n";
        struct stat before {};
        lstat(path.c_str(), &before);
        LudoRun run = RunLudo(
            folder, {"--headless", "--scene", "BoardScene", "--seats",
                     "ai:tovrine,ai:plumco,off,off", "--script", "quit.txt", "--report", path});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        struct stat after {};
        lstat(path.c_str(), &after);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        std::error_code ignored;  // let the folder be removed
        std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
}

// A report is a file like any other the user makes: its mode follows the umask. A start also
// clears what a killed run left while writing its report.
TEST(BoardProgram, TheReportFollowsTheUmaskAndAKilledRunsLeftoversGo) {
    TempDir folder;
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    waitpid(gone, nullptr, 0);
    const std::string leftover = folder / ("r.json.tmp-" + std::to_string(gone) + "-1");
    std::ofstream(leftover) << "{\"seconds\": ";
    const mode_t old = umask(027);
    LudoRun run =
        RunLudo(folder, {"--scene", "BoardScene", "--seats", "ai:tovrine,ai:plumco,off,off",
                         "--headless", "--seed", "4", "--report", "r.json"});
    umask(old);
    ASSERT_EQ(run.status, 0) << run.err;
    struct stat info {};
    ASSERT_EQ(stat((folder / "r.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_FALSE(std::filesystem::exists(leftover));
}

// A headless match stopped by a signal is not a finished one: the status says which signal,
// the log says the match was stopped, and no report is written.
TEST(BoardProgram, AMatchStoppedBySigtermOrSigintExitsWithTheSignalsStatusAndNoReport) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        TempDir folder;
        // Two human seats: the match waits for taps until it is stopped.
        std::ofstream(folder / "ready.txt")
            << "until-scene BoardScene 60\nscreenshot ready.png\nwait 100000\n";
        const LudoChild child = StartLudo(
            folder, {"--scene", "BoardScene", "--seats", "human:tovrine,human:plumco,off,off",
                     "--headless", "--script", "ready.txt", "--report", "r.json"});
        // Bounded: the board is up within a few seconds even under the sanitizers.
        for (int tries = 0; tries < 6000 && !std::filesystem::exists(folder / "ready.png");
             ++tries) {
            usleep(10000);
        }
        ASSERT_TRUE(std::filesystem::exists(folder / "ready.png"));
        kill(child.pid, signal);
        const LudoRun run = FinishLudo(child);
        EXPECT_EQ(run.status, 128 + signal) << run.err;
        const std::string name = signal == SIGTERM ? "SIGTERM" : "SIGINT";
        EXPECT_NE(run.err.find("Stopped by " + name + " before the end; exit status " +
                               std::to_string(128 + signal)),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("Match stopped before its end; no report written to r.json"),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder / "r.json"));
    }
}

}  // namespace
