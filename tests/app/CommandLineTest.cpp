#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>

#include "tests/app/CaseName.h"
#include "tests/app/LudoProcess.h"

namespace {

TEST(CommandLine, ReadsEveryFlagInBothSpellings) {
    std::string error;
    const auto line = CommandLine::Parse(
        {"--headless", "--fixed-step", "--seed", "42", "--scene=MainMenu", "--data-dir", "/tmp/d",
         "--network=offline", "--log", "run.log", "--script=play.txt", "--seats", "human,cpu",
         "--report=out.json", "--backend", "https://db.example.org",
         "--storage=http://127.0.0.1:5984/files/"},
        &error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->headless);
    EXPECT_TRUE(line->fixedStep);
    EXPECT_FALSE(line->help);
    EXPECT_EQ(line->seed, 42u);
    EXPECT_EQ(line->scene, "MainMenu");
    EXPECT_EQ(line->dataDir, "/tmp/d");
    EXPECT_EQ(line->network, NetworkMode::Offline);
    EXPECT_EQ(line->logFile, "run.log");
    EXPECT_EQ(line->script, "play.txt");
    EXPECT_EQ(line->seats, "human,cpu");
    EXPECT_EQ(line->report, "out.json");
    EXPECT_EQ(line->backend, "https://db.example.org");
    EXPECT_EQ(line->storage, "http://127.0.0.1:5984/files/");
    EXPECT_FALSE(line->seeds);
    const auto series =
        CommandLine::Parse({"--headless", "--seeds=3-18446744073709551615", "--report", "r",
                            "--seats", "ai:tovrine,off,ai:plumco,off"},
                           &error);
    ASSERT_TRUE(series) << error;
    EXPECT_EQ(series->seeds,
              std::make_pair(std::uint64_t{3}, std::uint64_t{18446744073709551615u}));
}

// A room code is read as a player types it: spaces dropped, lower case raised.
TEST(CommandLine, ReadsAnOnlineRoom) {
    std::string error;
    const auto joining = CommandLine::Parse(
        {"--room", "ab2 cd3", "--room-auto", "--character=plumco", "--room-start", "3"}, &error);
    ASSERT_TRUE(joining) << error;
    EXPECT_EQ(joining->room, "AB2CD3");
    EXPECT_TRUE(joining->roomAuto);
    EXPECT_EQ(joining->character, "plumco");
    EXPECT_EQ(joining->roomStart, 3);
    const auto making = CommandLine::Parse({"--room=new"}, &error);
    ASSERT_TRUE(making) << error;
    EXPECT_EQ(making->room, "new");
    EXPECT_FALSE(making->roomAuto);
}

TEST(CommandLine, DefaultsToAWindowWithSeedOneAndProbedNetwork) {
    std::string error;
    const auto line = CommandLine::Parse({}, &error);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->headless);
    EXPECT_EQ(line->seed, 1u);
    EXPECT_EQ(line->network, NetworkMode::Auto);
    EXPECT_TRUE(line->scene.empty());
}

struct BadLine {
    std::vector<std::string> args;
    std::string message;
};

void PrintTo(const BadLine& c, std::ostream* os) {
    for (const auto& a : c.args) {
        *os << a << ' ';
    }
}

class CommandLineErrors : public testing::TestWithParam<BadLine> {};

TEST_P(CommandLineErrors, RejectWithAReason) {
    std::string error;
    EXPECT_FALSE(CommandLine::Parse(GetParam().args, &error));
    EXPECT_EQ(error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineErrors,
    testing::Values(
        BadLine{{"--fullscreen"}, "unknown option --fullscreen"},
        BadLine{{"-x"}, "unknown option -x"}, BadLine{{"MainMenu"}, "unexpected argument MainMenu"},
        BadLine{{"--seed", "abc"},
                "--seed needs a whole number from 0 to 18446744073709551615, not \"abc\""},
        BadLine{{"--seed=-3"},
                "--seed needs a whole number from 0 to 18446744073709551615, not \"-3\""},
        BadLine{{"--seed", "1.5"},
                "--seed needs a whole number from 0 to 18446744073709551615, not \"1.5\""},
        BadLine{{"--seed", "99999999999999999999"},
                "--seed needs a whole number from 0 to 18446744073709551615, not "
                "\"99999999999999999999\""},
        BadLine{{"--seed"}, "--seed needs a value"}, BadLine{{"--seed="}, "--seed needs a value"},
        BadLine{{"--scene", "--headless"}, "--scene needs a value"},
        BadLine{{"--network", "maybe"}, "--network must be auto, online or offline, not \"maybe\""},
        BadLine{{"--headless=yes"}, "--headless takes no value"},
        BadLine{{"--backend", "db.example.org"},
                "--backend: the address must start with http:// or https://"},
        BadLine{{"--storage=https://me:pw@files.example.org/"},
                "--storage: the address holds a login; give it in LUDO_BACKEND_USER and "
                "LUDO_BACKEND_PASSWORD instead"},
        BadLine{{"--headless", "--seeds", "9-3", "--report", "r"},
                "--seeds needs a range of whole numbers A-B with A <= B, not \"9-3\""},
        BadLine{{"--headless", "--seeds", "7", "--report", "r"},
                "--seeds needs a range of whole numbers A-B with A <= B, not \"7\""},
        BadLine{{"--headless", "--seeds", "1-x", "--report", "r"},
                "--seeds needs a range of whole numbers A-B with A <= B, not \"1-x\""},
        BadLine{{"--seeds", "1-3", "--report", "r"},
                "--seeds plays headless matches: add --headless"},
        BadLine{{"--headless", "--seeds", "1-3"},
                "--seeds needs --report DIR, the folder for one report per seed"},
        BadLine{{"--headless", "--seeds", "1-3", "--report", "r", "--seed", "4"},
                "--seeds and --seed cannot go together"},
        BadLine{{"--headless", "--seeds", "1-3", "--report", "r", "--script", "s.txt"},
                "--seeds and --script cannot go together"},
        // Nobody taps in a series: a human seat (or the default four) would never finish.
        BadLine{{"--headless", "--seeds", "1-3", "--report", "r"},
                "--seeds plays computer seats only: give --seats with ai:KEY or off for every "
                "seat"},
        BadLine{{"--headless", "--seeds", "1-3", "--report", "r", "--seats",
                 "ai:tovrine,off,human:plumco,off"},
                "--seeds plays computer seats only: give --seats with ai:KEY or off for every "
                "seat"},
        // The look-alikes 0/O and 1/I/L are never in a code.
        BadLine{{"--room", "AB0CD1"},
                "--room needs new or a room code of six letters and digits, not \"AB0CD1\""},
        BadLine{{"--room", "ABCDE"},
                "--room needs new or a room code of six letters and digits, not \"ABCDE\""},
        BadLine{{"--room", "new", "--room-start", "5"},
                "--room-start needs a number of seats from 1 to 4, not \"5\""},
        BadLine{{"--room", "new", "--seats", "off,off,off,off"},
                "--room plays the room's match: leave out --seeds, --resume and --seats"},
        BadLine{{"--room-auto"}, "--room-start, --room-open and --room-auto go with --room"},
        BadLine{{"--room", "new", "--room-open", "maybe"},
                "--room-open must be computer or off, not \"maybe\""}),
    [](const testing::TestParamInfo<BadLine>& info) {
        return CaseName(info.index, info.param.args);
    });

// The program itself: usage on --help, status 2 and one line on stderr for bad input.
struct ProgramCase {
    std::vector<std::string> args;
    int status;
    std::string stderrText;
};

void PrintTo(const ProgramCase& c, std::ostream* os) {
    for (const auto& a : c.args) {
        *os << a << ' ';
    }
}

class ProgramExit : public testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramExit, ExitsWithItsStatusAndMessage) {
    TempDir folder;
    const LudoRun run = RunLudo(folder, GetParam().args);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    EXPECT_NE(run.err.find(GetParam().stderrText), std::string::npos) << run.err;
    if (GetParam().status == 2) {
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramExit,
    testing::Values(
        ProgramCase{{"--bogus"}, 2, "ludo: unknown option --bogus"},
        ProgramCase{{"--headless", "--seed", "x"}, 2, "--seed needs a whole number"},
        ProgramCase{{"--headless", "--network=maybe"}, 2, "--network must be auto"},
        ProgramCase{{"--headless", "--scene", "Nowhere"}, 2, "there is no scene named \"Nowhere\""},
        ProgramCase{{"--headless", "--script", "missing.txt"}, 2, "cannot read script missing.txt"},
        ProgramCase{{"--headless", "--script", "/dev/zero"},
                    2,
                    "ludo: cannot read script /dev/zero: it is a device, not a regular file"},
        // Control bytes from the command line reach the terminal escaped.
        ProgramCase{{"--headless", "--scene", "Now\x1b[2J\rhere"},
                    2,
                    "there is no scene named \"Now\\x1b[2J\\x0dhere\""},
        ProgramCase{{"--headless", "--seats", "nonsense"}, 2, "ludo: --seats:"},
        ProgramCase{{"--headless", "--seeds", "1-2", "--seats", "ai:tovrine,ai:plumco,off,off",
                     "--report", "absent"},
                    2,
                    "--report with --seeds names a folder, and absent is not one"},
        ProgramCase{{"--headless", "--seeds", "1-2", "--seats", "ai:tovrine,ai:plumco,off,off",
                     "--report", ".", "--scene", "EngineDemo"},
                    2,
                    "--seeds plays the board scene, not \"EngineDemo\""},
        ProgramCase{{"--headless", "--log", "no/such/folder/run.log"},
                    2,
                    "cannot write the log file no/such/folder/run.log: No such file or directory"}),
    [](const testing::TestParamInfo<ProgramCase>& info) {
        return CaseName(info.index, info.param.args);
    });

// What can stand where the log or the script should be. Anything but a regular file (or, for
// the log, nothing) is refused at once with one line, without waiting on a pipe, and left as
// it was: the target of a link keeps its bytes.
TEST(Program, ALogOrScriptPathThatIsNotARegularFileIsRefusedAtOnce) {
    struct Case {
        const char* flag;
        const char* name;
        // Makes the path in the folder and gives it.
        std::function<std::string(const TempDir&)> make;
        std::string message;
    };
    auto pipe = [](const TempDir& f) {
        mkfifo((f / "p").c_str(), 0600);
        return f / "p";
    };
    auto link = [](const TempDir& f) {
        std::ofstream(f / "target") << "keep\n";
        std::filesystem::create_symlink(f / "target", f / "p");
        return f / "p";
    };
    auto folder = [](const TempDir& f) {
        std::filesystem::create_directory(f / "p");
        return f / "p";
    };
    auto device = [](const TempDir&) { return std::string("/dev/null"); };
    auto large = [](const TempDir& f) {
        std::ofstream(f / "p") << "quit\n";
        std::filesystem::resize_file(f / "p", 2u << 20);
        return f / "p";
    };
    const std::vector<Case> cases = {
        {"--log", "a pipe", pipe, ": it is a pipe, not a regular file"},
        {"--log", "a link", link, ": it is a symbolic link, not a regular file"},
        {"--log", "a folder", folder, ": it is a folder, not a regular file"},
        {"--log", "a device", device, ": it is a device, not a regular file"},
        {"--script", "a pipe", pipe, ": it is a pipe, not a regular file"},
        {"--script", "a folder", folder, ": it is a folder, not a regular file"},
        {"--script", "a device", device, ": it is a device, not a regular file"},
        {"--script", "a file beyond the limit", large, ": the script is larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " at " + c.name);
        TempDir dir;
        const std::string path = c.make(dir);
        std::ofstream(dir / "quit.txt") << "quit\n";
        struct stat before {};
        lstat(path.c_str(), &before);
        std::vector<std::string> args = {"--headless", c.flag, path};
        if (std::string(c.flag) == "--log") {
            args.insert(args.end(), {"--script", dir / "quit.txt"});
        }
        const LudoRun run = RunLudo(dir, args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(path + c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        struct stat after {};
        lstat(path.c_str(), &after);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        if (std::filesystem::exists(dir / "target")) {
            EXPECT_EQ(ReadWhole(dir / "target"), "keep\n");
        }
    }
}

// An address from the environment is checked like one from the command line, and the
// message does not repeat it.
TEST(Program, BackEndAddressFromTheEnvironmentIsChecked) {
    TempDir folder;
    setenv("LUDO_BACKEND_URL", "https://me:pa55word@db.example.org", 1);
    const LudoRun run = RunLudo(folder, {"--headless"});
    unsetenv("LUDO_BACKEND_URL");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("LUDO_BACKEND_URL: the address holds a login"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("pa55word"), std::string::npos) << run.err;
}

TEST(Program, HelpPrintsUsageAndSucceeds) {
    TempDir folder;
    const LudoRun run = RunLudo(folder, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage: ludo"), std::string::npos);
    EXPECT_NE(run.out.find("--script FILE"), std::string::npos);
}

TEST(Program, WithoutADisplaySuggestsHeadless) {
    TempDir folder;
    // Should a window open after all, the script ends the run instead of leaving it hanging.
    std::ofstream(folder / "quit.txt") << "quit\n";
    const LudoRun run = RunLudo(folder, {"--scene", "EngineDemo", "--script", "quit.txt"},
                                {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

}  // namespace
