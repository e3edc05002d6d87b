/*
 * Checks that a damaged match save is refused: nothing is resumed, a log line gives the reason and
 * the file is removed. SmallSave plays a seeded match once and shares its text with the tests,
 * which cut it short or parse it, change it and write it out again. LoadText puts such a text in a
 * fresh folder, loads it, and reports the result, the log lines and whether the file remains. The
 * tables kinds and states feed one parameterized test; the last two tests cover a folder in the
 * save's place and a board that resumes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "match/MatchSave.h"
#include "match/MatchSaveFile.h"
#include "platform/engine/Log.h"
#include "scenes/ManagerObjects.h"
#include "scenes/board/BoardSceneResume.h"
#include "tests/resume/ResumeBoard.h"

namespace {

using Json = nlohmann::json;

// A save of a two-seat match at a rest with pawns of both seats on the board.
const std::string& SmallSave() {
    // The match is played on the first call only; later calls return the same text, so a test must
    // change a copy.
    static const std::string save = [] {
        ResumeBoard board("ai:tovrine,ai:plumco,off,off", 5);
        for (int saves = 0; !board.Over(); board.Frame()) {
            // A frame that asked for no new save leaves the text as it was, so it is not parsed
            // again.
            if (board.Keeper().SavesAsked() == saves) {
                continue;
            }
            saves = board.Keeper().SavesAsked();
            const Json text = Json::parse(board.SaveText());
            const Json& match = text["match"];
            // The changes below need this: Tracked reads the first track entry of seats 0 and 1,
            // and the ranking case needs a match where nobody is ranked yet.
            if (!match["seats"][0]["track"].empty() && !match["seats"][1]["track"].empty() &&
                match["ranks"].empty()) {
                return text.dump(1);
            }
        }
        // The match ended without such a save. The empty text fails the first test's ASSERT.
        return std::string();
    }();
    return save;
}

const SceneData& Data() {
    // The static pointer owns the data, which keeps the returned reference valid between tests.
    static const std::shared_ptr<const SceneData> data = [] {
        std::string error;
        auto loaded = ManagerObjects::Load(LUDO_ASSETS_DIR, &error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }();
    return *data;
}

// What one load left behind. The lines are of every log level, so a stray warning also breaks a
// test that expects exactly one.
struct Loaded {
    bool resumable = false;
    std::vector<std::string> lines;
    bool fileLeft = false;
};

// Put a text where the save goes and ask the board to load it.
Loaded LoadText(const std::string& text) {
    TempDir folder;
    const std::string path = folder / MatchSaveFile::fileName;
    // The unnamed stream closes at the end of this statement, so the whole text is written before
    // the load opens the file. Binary mode keeps the bytes as they are.
    std::ofstream(path, std::ios::binary) << text;
    Loaded loaded;
    const int listener = Log::AddListener(
        [&](Log::Level, std::string_view line) { loaded.lines.emplace_back(line); });
    {
        // The inner block destroys the file object before the listener goes and before the path is
        // checked, so its destructor's effects are counted too.
        MatchSaveFile file(path, true);
        loaded.resumable = BoardSceneResume::Load(file, Data()).has_value();
    }
    Log::RemoveListener(listener);
    loaded.fileLeft = std::filesystem::exists(path);
    return loaded;
}

// The control for the tests below: if the unchanged save were refused, their refusals would prove
// nothing about the changes.
TEST(BrokenSave, TheSmallSaveItselfResumes) {
    ASSERT_FALSE(SmallSave().empty());
    const Loaded loaded = LoadText(SmallSave());
    EXPECT_TRUE(loaded.resumable);
    EXPECT_TRUE(loaded.lines.empty());
    EXPECT_TRUE(loaded.fileLeft);
}

// Cut short at every byte, the save is not one: the JSON reader stops at the cut. The cuts are
// made in the save written without spaces and with a short random state (a cut is refused
// before the state is read), so that each byte costs little. Through the whole load (a sample
// of cuts of the save itself), each is refused with one line and removed.
TEST(BrokenSave, ASaveCutShortAtAnyByteIsRefused) {
    Json compact = Json::parse(SmallSave());
    compact["scene"]["random"] = "1 2 3";
    const std::string small = compact.dump();
    // Runs from the empty text to the one that lacks just the last closing brace.
    for (std::size_t length = 0; length < small.size(); ++length) {
        std::string why;
        EXPECT_FALSE(MatchSave::FromText(small.substr(0, length), &why)) << length;
        EXPECT_FALSE(why.empty()) << length;
    }
    std::string why;
    // The uncut text must pass, which shows that the cuts caused the refusals and not the short
    // random state.
    EXPECT_TRUE(MatchSave::FromText(small, &why)) << why;
    const std::string& save = SmallSave();
    // Takes lengths 0, 97, 194 and so on, since each one costs a folder, a file and a full load.
    for (std::size_t length = 0; length < save.size(); length += 97) {
        const Loaded loaded = LoadText(save.substr(0, length));
        EXPECT_FALSE(loaded.resumable) << length;
        // ASSERT stops here on a wrong count, because the next line reads lines[0].
        ASSERT_EQ(loaded.lines.size(), 1u) << length;
        EXPECT_NE(loaded.lines[0].find("refused"), std::string::npos) << loaded.lines[0];
        EXPECT_FALSE(loaded.fileLeft) << length;
    }
}

// One way to break a save. The name becomes part of the test's name, so it must be unique in its
// table and hold only letters, digits or underscores.
struct Change {
    const char* name;
    std::function<void(Json&)> apply;
    // Words the refusal must contain.
    std::string says;
};

class BrokenSaves : public ::testing::TestWithParam<Change> {};

// Each broken save is refused with one log line naming the fault, and removed.
TEST_P(BrokenSaves, AreRefusedWithOneLineAndRemoved) {
    // Parsed afresh for each case, so no change carries over to the next.
    Json save = Json::parse(SmallSave());
    GetParam().apply(save);
    const Loaded loaded = LoadText(save.dump(1));
    EXPECT_FALSE(loaded.resumable);
    ASSERT_EQ(loaded.lines.size(), 1u);
    EXPECT_NE(loaded.lines[0].find(GetParam().says), std::string::npos) << loaded.lines[0];
    EXPECT_FALSE(loaded.fileLeft);
}

// The match of a save, and the first pawn of a seat's track list.
Json& M(Json& save) {
    return save["match"];
}
int Tracked(Json& save, int seat) {
    return M(save)["seats"][seat]["track"][0].get<int>();
}

// Faults of a single value: a wrong type, a missing or extra field, a number out of bounds. Paths
// in the expected words, such as /seats/0/kind, start at the match, not at the root of the save.
const Change kinds[] = {
    {"VersionAsText", [](Json& s) { s["version"] = "2"; }, "type must be number"},
    {"OtherVersion", [](Json& s) { s["version"] = 1; }, "version 1, not 2"},
    {"SeatKindAsNumber",
     [](Json& s) {
         M(s)["seats"][0]["kind"] = 1;
     },
     "at /seats/0/kind"},
    {"UnknownPhase",
     [](Json& s) {
         M(s)["waiting"] = "flying";
     },
     "at /waiting"},
    {"AFieldOfItsOwn",
     [](Json& s) {
         M(s)["seats"][1]["wings"] = true;
     },
     "at /seats/1/wings"},
    {"PlayersAsObject",
     [](Json& s) {
         M(s)["players"] = Json::object();
     },
     "type must be array"},
    {"RandomAsNumber", [](Json& s) { s["scene"]["random"] = 5; }, "type must be string"},
    {"ClockAsText", [](Json& s) { s["scene"]["clock"] = "soon"; }, "type must be number"},
    {"AClockOfAnAge", [](Json& s) { s["scene"]["clock"] = 1e12; }, "out of a match's range"},
    {"AStartAfterTheClock", [](Json& s) { s["scene"]["start"] = 9e6; }, "started after"},
    {"HalfAnIndex",
     [](Json& s) {
         // The JSON library would turn 1.5 into the int 1 without an error, so the reader needs
         // its own check. In the same way a version of 2.5 would pass as 2.
         M(s)["index"] = 1.5;
     },
     "not a whole number"},
    {"HugeCount",
     [](Json& s) {
         // This is 2^64 - 1, which JSON can hold as an integer but a signed 64-bit number cannot.
         M(s)["seats"][0]["stats"]["rolls"] = 18446744073709551615ull;
     },
     "not a whole number"},
    {"ABoardBeyondAnyNumber", [](Json& s) { s["board"] = 1e21; }, "board is not a whole number"},
    {"AVersionOfAHalf", [](Json& s) { s["version"] = 2.5; }, "version is not a whole number"},
    {"DieFaceOfSeven", [](Json& s) { s["scene"]["faces"][0] = 6; }, "faces"},
    {"MissingMatch", [](Json& s) { s.erase("match"); }, "'match' not found"},
    {"NotAnObject",
     [](Json& s) {
         // Looking up a key with at() on an array throws, and the library's own words are expected
         // in the log line.
         s = Json::array({1, 2});
     },
     "cannot use at()"},
};

// Here the fields keep their JSON types, but contradict each other or the game's rules, so reading
// them one by one would not show the fault.
const Change states[] = {
    {"APawnInTwoPlaces",
     [](Json& s) {
         // The pawn stays in the track list as well.
         M(s)["seats"][0]["base"].push_back(Tracked(s, 0));
     },
     "in two places"},
    {"APawnOnTwoSquares",
     [](Json& s) {
         // Adds the pawn to the first empty square and stops; its own square still lists it.
         for (Json& square : M(s)["squares"]) {
             if (square.empty()) {
                 square.push_back({{"seat", 0}, {"pawn", Tracked(s, 0)}});
                 return;
             }
         }
     },
     "its squares hold"},
    {"APawnOffItsSquare",
     [](Json& s) {
         // A reference, so the line below changes the save itself: a place of 7 becomes 8, while
         // the square lists stay unchanged.
         Json& at = M(s)["seats"][1]["at"][Tracked(s, 1)];
         at = at.get<int>() + 1;
     },
     "is not on the square it stands at"},
    {"APawnBeyondTheRoute",
     [](Json& s) {
         M(s)["seats"][0]["at"][Tracked(s, 0)] = 500;
     },
     "its place does not allow"},
    {"ASeatRacingTwice",
     [](Json& s) {
         // The list still has two entries, so its length alone would not give away that seat 1 is
         // missing.
         M(s)["players"] = {0, 0};
     },
     "not the seats in play"},
    {"ARankedSeatWithPawnsToPlay",
     [](Json& s) {
         // Seat 1 moves from the players to the ranks in both lists, which leaves its unfinished
         // pawns as the contradiction.
         M(s)["ranks"] = {1};
         M(s)["players"] = {0};
     },
     "ranked with pawns"},
    {"AnOffSeatRacing",
     [](Json& s) {
         // Seat 2 is "off" in the line-up SmallSave plays.
         M(s)["players"] = {0, 1, 2};
     },
     "not the seats in play"},
    {"AnOffSeatToMove",
     [](Json& s) {
         M(s)["current"] = 2;
     },
     "not racing"},
    {"AComputerRollForAHuman",
     [](Json& s) {
         // Looks up whose turn it is, since that depends on where the match was saved.
         M(s)["seats"][M(s)["current"].get<int>()]["kind"] = "human";
     },
     "computer's roll pending"},
    {"ASixCountOfNought",
     [](Json& s) {
         M(s)["seats"][0]["sixCounter"] = 0;
     },
     "six counter"},
    {"AnUnknownCharacter",
     [](Json& s) {
         M(s)["seats"][1]["character"] = "nobody";
     },
     "\"nobody\""},
    {"OneCharacterTwice",
     [](Json& s) {
         M(s)["seats"][1]["character"] = M(s)["seats"][0]["character"];
     },
     "one another seat has"},
    {"ABoardTheGameLacks", [](Json& s) { s["board"] = 40; }, "board 40"},
    {"ThreeSeats",
     [](Json& s) {
         // The faces are shortened along with the seats, so the two lists still agree in length
         // and the number of seats is the fault.
         M(s)["seats"].erase(3);
         s["scene"]["faces"].erase(3);
     },
     "3 seats"},
    {"AMissingPawn",
     [](Json& s) {
         M(s)["seats"][0]["at"].erase(0);
     },
     "pawns, not"},
    {"ARandomStateOfWords", [](Json& s) { s["scene"]["random"] = "not a state"; },
     "random generator"},
    {"ARandomStatePastItsEnd",
     [](Json& s) {
         // Swaps the last number of the state and keeps the rest: "1 2 3" would become "1 2 999".
         std::string state = s["scene"]["random"].get<std::string>();
         s["scene"]["random"] = state.substr(0, state.rfind(' ')) + " 999";
     },
     "random generator"},
};

auto Named = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(WrongKinds, BrokenSaves, ::testing::ValuesIn(kinds), Named);
INSTANTIATE_TEST_SUITE_P(ImpossibleStates, BrokenSaves, ::testing::ValuesIn(states), Named);

// What stands at the save's place but is not a file is refused, not read.
TEST(BrokenSave, AFolderWhereTheSaveGoesIsRefused) {
    TempDir folder;
    const std::string path = folder / MatchSaveFile::fileName;
    std::filesystem::create_directory(path);
    MatchSaveFile file(path, true);
    std::string why;
    EXPECT_FALSE(file.Read(&why));
    EXPECT_NE(why.find("not a regular file"), std::string::npos);
}

// A board opened to resume a broken save says so once and ends the run with status 1.
TEST(BrokenSave, AResumeFromABrokenSaveEndsTheRunWithoutAMatch) {
    // The first 200 bytes of the save are incomplete JSON. The listener is added after the board
    // is built, so the refusal must be logged during the frames.
    ResumeBoard board("", 1, SmallSave().substr(0, 200));
    std::vector<std::string> lines;
    const int listener = Log::AddListener([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) {
            lines.emplace_back(line);
        }
    });
    board.Frame();
    // A second frame would show a refusal that is logged again.
    board.Frame();
    // Removed before the checks, as a failing ASSERT leaves the test at once and the listener
    // refers to the local lines.
    Log::RemoveListener(listener);
    EXPECT_TRUE(board.host.engine.QuitRequested());
    EXPECT_EQ(board.host.engine.ExitStatus(), 1);
    EXPECT_TRUE(board.Manager().players.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("refused"), std::string::npos);
}

}  // namespace
