/*
 * Checks how a computer seat ranks its pawns for a known die value and which one it then takes.
 * Each table row stands Red pawns on the track, prepares the squares they would land on and runs
 * one frame of the choice; the selected pawn and the class left in each pawn's priority show the
 * result. A separate test covers the voice line for entering home.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/match/MatchFixture.h"

namespace {

// A pawn of the computer seat (Red) on the track, and what stands where it would land.
struct Candidate {
    int at;
    // An unsafe target held by one Green pawn (a capture), or a safe target.
    bool captureAhead = false;
    bool safeAhead = false;
};

struct ChoiceCase {
    const char* name;
    int die;
    std::vector<Candidate> pawns;
    // Red pawns waiting in the base.
    int inBase;
    // Position in `pawns` of the pawn chosen (-1: the first pawn of the base).
    int chosen;
    // Classes written to each candidate (-1: not looked at).
    std::vector<int> classes;
};

class ComputerChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ComputerChoiceTest, RanksThePawnsByClass) {
    const ChoiceCase& c = GetParam();
    MatchFixture f;
    const int count = static_cast<int>(c.pawns.size()) + c.inBase;
    Player* red = f.AddSeat(PlayersColors::Red, true, count);
    Player* green = f.AddSeat(PlayersColors::Green);
    f.Start();
    std::vector<Pawn*> candidates;
    // Place takes the pawn out of deadPawns, so index 0 is a fresh pawn in each pass and
    // candidates keeps the order of the row.
    for (const Candidate& p : c.pawns) {
        Pawn* pawn = red->deadPawns[0];
        f.Place(pawn, p.at);
        candidates.push_back(pawn);
        if (p.captureAhead) {
            f.PlaceOnSquareOf(green->deadPawns[0], red, p.at + c.die);
        }
        if (p.safeAhead) {
            f.SetSafe(pawn->PointAt(p.at + c.die), true);
        }
    }
    // A pawn that the choice does not rank still shows -1 afterwards: on 55 with a 3 the target
    // would be 58, past the last route entry, 56.
    for (Pawn* pawn : candidates) {
        pawn->priority = -1;
    }
    // Read before the frame runs, because bringing this pawn out can remove it from deadPawns.
    Pawn* firstInBase = red->deadPawns.empty() ? nullptr : red->deadPawns[0];
    f.AwaitChoice(red, c.die);
    f.headless.Frames(1);

    EXPECT_EQ(red->state, State::Movement);
    EXPECT_EQ(red->selected_pawn, c.chosen < 0 ? firstInBase : candidates[c.chosen]);
    for (std::size_t i = 0; i < c.classes.size(); ++i) {
        EXPECT_EQ(candidates[i]->priority, c.classes[i]) << "pawn on " << c.pawns[i].at;
    }
}

// The lowest class does not simply win: after a capture from 20 (class 2), an ordinary pawn on 30
// (class 6) takes the choice, while one on 20 behind a capture from 25 does not.
INSTANTIATE_TEST_SUITE_P(
    Table, ComputerChoiceTest,
    ::testing::Values(
        ChoiceCase{"SixWithABaseBringsOutItsFirstPawn", 6, {{10, true}}, 2, -1, {-1}},
        ChoiceCase{"TheOnlyMovablePawnMoves", 3, {{10}, {55}}, 0, 0, {7, -1}},
        ChoiceCase{"FirstMovablePawnHoldsClassSeven", 3, {{49}, {10}}, 0, 0, {7, 6}},
        ChoiceCase{"EnteringHomeBeatsTheFirst", 3, {{10}, {49}}, 0, 1, {7, 0}},
        ChoiceCase{"CloseToHomeBeatsACapture", 2, {{10}, {20, true}, {40}}, 0, 2, {7, 2, 1}},
        ChoiceCase{"SafeTargetIsClassThree", 2, {{10}, {20, false, true}}, 0, 1, {7, 3}},
        ChoiceCase{
            "FartherOrdinaryPawnDisplacesACapture", 2, {{5}, {20, true}, {30}}, 0, 2, {7, 2, 6}},
        ChoiceCase{"OrdinaryPawnBehindKeepsTheChoice", 2, {{5}, {25, true}, {20}}, 0, 1, {7, 2, 6}},
        ChoiceCase{"EqualClassesKeepTheEarlier", 2, {{5}, {20, true}, {25, true}}, 0, 1, {7, 2, 2}},
        ChoiceCase{"ExactFinishIsClassFive", 3, {{5}, {53}}, 0, 1, {7, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComputerChoice, AnnouncesAPawnEnteringHome) {
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red, true, 2);
    f.AddSeat(PlayersColors::Green);
    f.Start();
    f.Place(red->deadPawns[0], 49);
    f.Place(red->deadPawns[0], 10);
    f.AwaitChoice(red, 3);
    f.headless.Frames(1);
    // Entries 0 to 50 are ring squares, so 49 + 3 = 52 is a home square. This pawn is also the
    // first that can move, and the line is requested all the same.
    EXPECT_EQ(f.RequestKeys(), (std::vector<std::string>{"tovrine/Home"}));
    EXPECT_EQ(red->selected_pawn, red->alivePawns[0]);
}

}  // namespace
