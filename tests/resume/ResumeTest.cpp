#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "match/MatchSave.h"
#include "tests/resume/ResumeBoard.h"

namespace {

// Frames enough for any match of four seats.
constexpr long lastFrame = 3 * 3600 * 60;

std::string PlayedThrough(const std::string& seats, std::uint64_t seed) {
    ResumeBoard board(seats, seed);
    EXPECT_TRUE(board.PlayUntil(lastFrame));
    return board.Report();
}

struct Chain {
    const char* name;
    std::string seats;
    std::uint64_t seed;
    int kills;
};

class ResumeChain : public ::testing::TestWithParam<Chain> {};

// The match is dropped at random frames, each time with its save carried into a fresh engine
// as a new run would find it, and resumed there: the report is the uninterrupted match's, to
// the byte (ranks, figures, seconds of play).
TEST_P(ResumeChain, AMatchStoppedAndResumedAgainAndAgainEndsAsIfNeverStopped) {
    const Chain& chain = GetParam();
    const std::string expected = PlayedThrough(chain.seats, chain.seed);
    std::mt19937 pick(static_cast<unsigned>(chain.seed));
    std::uniform_int_distribution<long> span(60, 40 * 60);
    auto board = std::make_unique<ResumeBoard>(chain.seats, chain.seed);
    int resumes = 0;
    for (int kill = 0; kill < chain.kills && !board->Over(); ++kill) {
        if (board->PlayUntil(board->frame + span(pick))) {
            break;
        }
        const std::string save = board->SaveText();
        ASSERT_FALSE(save.empty()) << "no save after " << board->frame << " frames";
        board.reset();
        board = std::make_unique<ResumeBoard>(chain.seats, chain.seed, save);
        ++resumes;
    }
    EXPECT_TRUE(board->PlayUntil(lastFrame));
    EXPECT_GT(resumes, chain.kills / 2);
    EXPECT_EQ(board->Report(), expected);
    // A finished match is not resumed.
    EXPECT_EQ(board->SaveText(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Matches, ResumeChain,
    ::testing::Values(
        Chain{"FourComputers", "ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant", 3, 12},
        Chain{"TwoHumansTwoComputers", "human:tovrine,ai:plumco,human:vessaly,ai:gorrant", 7, 12},
        Chain{"ThreeSeats", "ai:brixel,off,human:quellop,ai:dunsorel", 21, 8},
        Chain{"EveryLevel", "ai:tovrine:easy,ai:plumco:strong,ai:vessaly,ai:gorrant:strong", 11,
              10}),
    [](const auto& info) { return std::string(info.param.name); });

// A human seat that rolled and waits for its choice of a pawn: after the stop the same seat
// waits for the same choice, with the same die value, the same markers and the same die face.
TEST(Resume, AHumanSeatsChoiceSurvivesAStop) {
    const std::string seats = "human:tovrine,ai:plumco,off,off";
    auto marks = [](Player* seat) {
        std::vector<bool> shown;
        for (const Pawn* pawn : seat->pawns) {
            shown.push_back(pawn->highlight->ActiveSelf());
            shown.push_back(pawn->uniqueHiglight->ActiveSelf());
        }
        return shown;
    };
    std::vector<bool> marked;
    int die = 0;
    std::string save;
    std::string expected;
    {
        ResumeBoard board(seats, 11);
        Player* red = board.Seat("Red");
        // The keeper saves each choice the human waits for; the one to stop at, in the frame
        // of its save, has two pawns out, so that the markers tell the pawns apart.
        int saves = 0;
        while (!board.Over()) {
            board.Frame();
            ++board.frame;
            const bool savedNow = board.Keeper().SavesAsked() != saves;
            saves = board.Keeper().SavesAsked();
            if (savedNow && board.Manager().current_player.Is(red) &&
                red->state == State::Selection && red->alivePawns.size() >= 2) {
                break;
            }
        }
        ASSERT_FALSE(board.Over());
        marked = marks(red);
        die = board.Manager().diceSideThrown;
        save = board.SaveText();
        ASSERT_TRUE(board.PlayUntil(lastFrame));
        expected = board.Report();
    }

    ResumeBoard again(seats, 11, save);
    again.Frame();
    Player* seat = again.Seat("Red");
    ASSERT_TRUE(again.Manager().current_player.Is(seat));
    EXPECT_EQ(seat->state, State::Selection);
    EXPECT_EQ(again.Manager().diceSideThrown, die);
    EXPECT_EQ(marks(seat), marked);
    EXPECT_TRUE(again.PlayUntil(lastFrame));
    EXPECT_EQ(again.Report(), expected);
}

// Starting a new match removes the save of the one before; the new one saves its first rest.
TEST(Resume, ANewMatchRemovesTheSaveOfTheOneBefore) {
    ResumeBoard board("ai:tovrine,ai:plumco,off,off", 4);
    std::ofstream(board.Manager().SavedMatch().Path()) << "{}";
    board.PlayUntil(2);
    EXPECT_EQ(board.SaveText(), "");
    board.PlayUntil(4 * 60);
    EXPECT_NE(board.SaveText().find("\"version\""), std::string::npos);
}

// The menu's "Continue" in the same run: the board loads again in the background and the
// match goes on from its last save; the report is the uninterrupted match's.
TEST(Resume, ContinueInTheSameRunGoesOnFromTheLastSave) {
    const std::string seats = "ai:tovrine,ai:plumco,off,ai:gorrant";
    const std::string expected = PlayedThrough(seats, 13);
    ResumeBoard board(seats, 13);
    ASSERT_FALSE(board.PlayUntil(90 * 60));
    ASSERT_GT(board.Keeper().SavesAsked(), 0);
    board.Manager().ContinueGame();
    EXPECT_TRUE(board.PlayUntil(lastFrame));
    EXPECT_EQ(board.Report(), expected);
}

// With nothing saved, "Continue" goes back to the main menu instead of a board without a match.
TEST(Resume, ContinueWithoutASaveGoesBackToTheMenu) {
    ResumeBoard board("ai:tovrine,ai:plumco,off,off", 2);
    board.PlayUntil(5);
    board.Manager().SavedMatch().Remove();
    std::vector<std::string> lines;
    const int listener =
        Log::AddListener([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
    board.Manager().ContinueGame();
    board.PlayUntil(board.frame + 5);
    Log::RemoveListener(listener);
    EXPECT_TRUE(board.Manager().players.empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "No saved match to resume in " + board.Manager().SavedMatch().Path()),
              lines.end());
    // The menu is opened (or, in a build without one, asked for by name).
    const bool menuAsked = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("\"MainMenu\"") != std::string::npos;
    });
    EXPECT_TRUE(board.host.engine.ActiveScene().Name() == "MainMenu" || menuAsked);
}

}  // namespace
