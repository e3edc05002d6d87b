/*
 * Plays a match with one human seat by tapping the die and marked pawns, and checks along the way
 * that the markers show what can be moved. The taps are also written down as a script, with the
 * gaps between them counted in frames. A second test requires the stored script to contain the
 * same taps, then runs the program with it and compares the two match reports. This only works
 * while seats, seed and tap choices repeat exactly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Input.h"
#include "scenes/board/BoardSceneMatchEnd.h"
#include "tests/app/LudoProcess.h"
#include "tests/board/BoardMatch.h"

namespace {

const std::string seats = "human:tovrine,ai:plumco,off,off";
// The stored script holds for this seed and these seats only; changing either means recording it
// again.
const std::uint64_t seed = 11;
const std::string scriptFile = LUDO_TEST_DIR "/scripts/human_vs_computer.txt";

bool Marked(const Pawn* pawn) {
    return pawn->highlight->ActiveSelf() || pawn->uniqueHiglight->ActiveSelf();
}

// One human seat (Red) against the computer, played as a person would: tap the die when it is
// Red's turn, then tap a pawn that shows a marker. Returns the report of the finished match
// and the taps as a script of `frames N` and `tap NAME` lines.
struct HumanMatch {
    HumanMatch() : match(seats, seed) {
        Player* red = match.Seat("Red");
        Input& input = match.GetEngine().GetInput();
        // Starts at 2 because BoardMatch has already run two frames. With lastTap at 1, a tap in
        // the first callback, at frame 3, is written as "frames 2"; later gaps are plain
        // differences, so taps at frames 40 and 55 give "frames 15".
        long frame = 2;
        long lastTap = 1;
        // A failed assertion in here leaves only this lambda: the tap is not written to the
        // script, and play goes on.
        auto tap = [&](const std::string& name) {
            ASSERT_TRUE(input.TapObject(*match.Named(name))) << name << " at frame " << frame;
            script << "frames " << frame - lastTap << "\ntap " << name << "\n";
            lastTap = frame;
            ++taps;
        };
        ended = match.PlayToEnd(3 * 3600, [&] {
            ++frame;
            GameManger& manager = match.Manager();
            // The callback also runs after the frame that ends the match, when nothing may be
            // tapped any more.
            if (manager.current_player.Get() != red || manager.gameOver) {
                return;
            }
            if (red->state == State::Idle && manager.allowRoll) {
                tap("Dice-Red");
            } else if (red->state == State::Selection) {
                const bool six = manager.diceSideThrown == 6;
                const Pawn* choice = nullptr;
                for (const Pawn* pawn : red->pawns) {
                    const bool inBase =
                        std::count(red->deadPawns.begin(), red->deadPawns.end(), pawn);
                    const bool onTrack =
                        std::count(red->alivePawns.begin(), red->alivePawns.end(), pawn);
                    // Markers: every pawn in the base on a six, and every movable pawn on the
                    // track. A person taps a marked pawn that the tap will take.
                    const bool mark = (inBase && six) || (onTrack && pawn->HasLegalMove());
                    EXPECT_EQ(Marked(pawn), mark) << pawn->Owner()->name << " at frame " << frame;
                    // On a six, base pawns are marked even if a tap would not move them, so a
                    // marker alone is not enough. Taking the first fitting pawn in list order
                    // keeps the choice, and with it the script, the same on each run.
                    if (mark && pawn->HasLegalMove() && !choice) {
                        choice = pawn;
                    }
                }
                ASSERT_NE(choice, nullptr) << "nothing to tap at frame " << frame;
                tap(choice->Owner()->name);
            }
        });
        // Play can go on after the last tap, so the script closes by waiting for the report's log
        // line.
        script << "until-log Match report written 120\n";
        report = BoardSceneMatchEnd::ReportText(match.Manager());
    }

    BoardMatch match;
    bool ended = false;
    int taps = 0;
    std::ostringstream script;
    std::string report;
};

TEST(HumanTaps, AHumanSeatPlaysAWholeMatchWithTapsAloneGuidedByTheMarkers) {
    HumanMatch human;
    ASSERT_TRUE(human.ended);
    GameManger& manager = human.match.Manager();
    ASSERT_EQ(manager.ranks.size(), 2u);
    EXPECT_GT(human.taps, 40);
    for (const Player* seat : Seats(manager.ranks)) {
        EXPECT_EQ(seat->isAi, seat->player_color != PlayersColors::Red);
    }
    EXPECT_GT(human.match.Seat("Red")->stats.rolls, 10);
    // Recording is opt-in, and comes after the fatal checks so that an unfinished match is not
    // saved.
    if (const char* out = std::getenv("LUDO_RECORD_SCRIPT")) {
        std::ofstream(out) << "# A human Red seat against the computer, recorded with seed " << seed
                           << " (--seats " << seats << ").\n"
                           << human.script.str();
    }
}

TEST(HumanTaps, TheRecordedTapsPlayTheSameMatchThroughTheProgramsScript) {
    HumanMatch human;
    ASSERT_TRUE(human.ended);
    const std::string recorded = ReadWhole(scriptFile);
    // Searches for the taps inside the file rather than comparing it whole, because the recording
    // opens with a comment line.
    ASSERT_NE(recorded.find(human.script.str()), std::string::npos)
        << "the match no longer plays as recorded; record the script again with "
           "LUDO_RECORD_SCRIPT="
        << scriptFile << " tests_board --gtest_filter=HumanTaps.AHuman*";

    TempDir folder;
    LudoRun run =
        RunLudo(folder, {"--headless", "--seed", std::to_string(seed), "--scene", "BoardScene",
                         "--seats", seats, "--report", folder / "r.json", "--script", scriptFile});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(ReadWhole(folder / "r.json"));
    // Parsed JSON is compared, so layout and key order do not matter, but the values must agree
    // exactly.
    EXPECT_EQ(report, nlohmann::json::parse(human.report));
    EXPECT_EQ(report["ranks"].size(), 2u);
    bool humanRanked = false;
    for (const auto& r : report["ranks"]) {
        humanRanked = humanRanked || (r["colour"] == "Red" && r["kind"] == "human");
    }
    EXPECT_TRUE(humanRanked);
}

}  // namespace
