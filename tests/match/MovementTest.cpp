/*
 * Drives pawns through taps, rolls and walks on simulated time and checks where they land, which
 * sounds are requested and who plays next. A tap on a movable pawn of the waiting human seat
 * starts a walk of hops; the landing is settled as the final hop starts, so the turn may pass
 * while the pawn is still in the air. Tables cover taps that must change nothing and the sounds of
 * different landings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/match/MatchFixture.h"

namespace {

TEST(Movement, AHumanSixBringsATappedPawnOutAndKeepsTheTurn) {
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red);
    f.AddSeat(PlayersColors::Green);
    f.Start();
    f.Place(red->deadPawns[0], 10);
    f.Roll(red, 6);
    ASSERT_EQ(red->state, State::Selection);
    Pawn* pawn = red->deadPawns[1];
    ASSERT_TRUE(pawn->highlight->ActiveSelf());
    // Drops the roll's own requests, so the comparison below sees just what the tap causes.
    f.requests.clear();

    ASSERT_TRUE(f.Tap(pawn->Owner()));
    EXPECT_EQ(f.RequestKeys(), (std::vector<std::string>{"tovrine/Out", "general/PieceAlive"}));
    // Leaving the base uses up the six: the die becomes 1 and the pawn makes one hop, onto entry
    // 0.
    EXPECT_EQ(f.manager->diceSideThrown, 1);
    EXPECT_FALSE(pawn->isDead);
    EXPECT_EQ(red->alivePawns.back(), pawn);
    EXPECT_EQ(red->state, State::Movement);
    EXPECT_FALSE(pawn->highlight->ActiveSelf());
    f.headless.Seconds(0.5);
    EXPECT_EQ(pawn->start_index, 0);
    EXPECT_EQ(f.Requests("general", "PieceMove"), 1);
    EXPECT_EQ(f.manager->current_player.Get(), red) << "the six gives another roll";
    EXPECT_TRUE(f.manager->allowRoll);
}

TEST(Movement, AMoveOfFourIsFourHopsAndLandsAsTheLastOneStarts) {
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red);
    Player* green = f.AddSeat(PlayersColors::Green);
    f.Start();
    f.Place(red->deadPawns[0], 10);
    Pawn* pawn = red->alivePawns[0];
    f.Walk(pawn, 4);
    const double landed =
        f.RunUntil([&] { return f.LogCount("@@@@@@@@@@Terminated playerRed") == 1; }, 2);
    // Each hop starts on the first frame after the last one came to rest.
    EXPECT_GE(landed, 0.75);
    // A walk of four hops of 0.25 s settles after the third: 3 * 0.25 = 0.75 s. The slack of 4.5
    // frames at 60 a second allows up to 0.825 s, for the frames lost between hops.
    EXPECT_LE(landed, 0.75 + 4.5 / 60);
    EXPECT_EQ(f.Requests("general", "PieceMove"), 4);
    EXPECT_EQ(f.manager->current_player.Get(), green) << "no six, no capture: the turn passes";
    EXPECT_NE(pawn->Owner()->Position(), red->waypoints[14]->Position()) << "still hopping";
    // Longer than one 0.25 s hop, so the pawn comes to rest; no further PieceMove may follow.
    f.headless.Seconds(0.3);
    EXPECT_EQ(pawn->Owner()->Position(), red->waypoints[14]->Position());
    EXPECT_EQ(pawn->start_index, 14);
    EXPECT_EQ(pawn->nextWaypointIndex, 15);
    EXPECT_NEAR(pawn->Owner()->localScale.x, MatchFixture::PawnScale, 1e-5);
    EXPECT_EQ(f.Requests("general", "PieceMove"), 4);
}

TEST(Movement, APawnPushedAsideHopsBackToItsSquareFirst) {
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red);
    Player* green = f.AddSeat(PlayersColors::Green);
    f.Start();
    f.Place(red->deadPawns[0], 8);
    f.PlaceOnSquareOf(green->deadPawns[0], red, 8);
    f.SetSafe(red->alivePawns[0]->PointAt(8), true);
    f.headless.Seconds(0.3);
    Pawn* pawn = red->alivePawns[0];
    ASSERT_NE(pawn->Owner()->Position(), red->waypoints[8]->Position()) << "pushed to a corner";
    f.Walk(pawn, 2);
    f.headless.Seconds(1.5);
    EXPECT_EQ(f.Requests("general", "PieceMove"), 3) << "back to the centre, then two squares";
    EXPECT_EQ(pawn->start_index, 10);
}

struct IgnoredTapCase {
    const char* name;
    // Green's pawn is tapped instead; the seat's phase; the match is over; the die value.
    bool otherSeat;
    State state;
    bool gameOver;
    int die;
};

class IgnoredTapTest : public ::testing::TestWithParam<IgnoredTapCase> {};

TEST_P(IgnoredTapTest, ChangesNothing) {
    const IgnoredTapCase& c = GetParam();
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red);
    Player* green = f.AddSeat(PlayersColors::Green);
    f.Start();
    // From 54 a die of 2 reaches 56, the last entry, so the cases with a 2 are refused for the
    // reason they name; a 3 would need 57.
    f.Place(red->deadPawns[0], 54);
    f.Place(green->deadPawns[0], 10);
    if (c.state == State::Selection) {
        // Waiting for a choice is more than the seat's state: the match has to wait for the same
        // seat and die too, so this phase goes through AwaitChoice.
        f.AwaitChoice(red, c.die);
    } else {
        red->state = c.state;
        f.manager->diceSideThrown = c.die;
    }
    f.manager->gameOver = c.gameOver;
    Pawn* pawn = c.otherSeat ? green->alivePawns[0] : red->alivePawns[0];
    // Switched on by hand so that the tap reaches the pawn; a collider left off for a seat not on
    // turn would hide whether the pawn itself refuses.
    pawn->Owner()->GetComponent<BoxCollider2D>()->enabled = true;
    f.Tap(pawn->Owner());
    EXPECT_EQ(pawn->player->selected_pawn, nullptr);
    EXPECT_EQ(red->state, c.state);
    EXPECT_TRUE(f.requests.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, IgnoredTapTest,
    ::testing::Values(IgnoredTapCase{"NotItsTurn", true, State::Selection, false, 2},
                      IgnoredTapCase{"SeatIdle", false, State::Idle, false, 2},
                      IgnoredTapCase{"SeatAlreadyMoving", false, State::Movement, false, 2},
                      IgnoredTapCase{"MatchOver", false, State::Selection, true, 2},
                      IgnoredTapCase{"NoLegalMove", false, State::Selection, false, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Movement, AComputerSeatsPawnsTakeNoTap) {
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red, true);
    f.AddSeat(PlayersColors::Green);
    f.Start();
    f.Place(red->deadPawns[0], 10);
    // Index 0 again, since the pawn placed before has left deadPawns; this one becomes
    // alivePawns[1]. With a 2 it could move, so its being ignored comes from the seat's kind.
    f.Place(red->deadPawns[0], 20);
    f.AwaitChoice(red, 2);
    f.Tap(red->alivePawns[1]->Owner());
    EXPECT_EQ(red->selected_pawn, nullptr);
}

struct LandingCase {
    const char* name;
    // Where the moving pawn starts and the die; other Red pawns on the track and in the base.
    int from;
    int die;
    bool otherOnTrack;
    bool otherInBase;
    bool safeTarget;
    // Expected requests in order, without hop sounds and turn calls: "tovrine" is Red's voice set,
    // "general" the shared one.
    std::vector<std::string> voiceAndShared;
    bool extraRoll;
};

class LandingTest : public ::testing::TestWithParam<LandingCase> {};

TEST_P(LandingTest, PlaysTheLinesOfTheSquareReached) {
    const LandingCase& c = GetParam();
    MatchFixture f;
    // The seat gets just the pawns the case names, so a case without others ends with the whole
    // seat home.
    const int pawns = 1 + (c.otherOnTrack ? 1 : 0) + (c.otherInBase ? 1 : 0);
    Player* red = f.AddSeat(PlayersColors::Red, false, pawns);
    Player* green = f.AddSeat(PlayersColors::Green);
    // A third seat keeps the match going when Red finishes; with two, it would end there and the
    // turn would not reach Green.
    f.AddSeat(PlayersColors::Blue);
    f.Start();
    Pawn* pawn = red->deadPawns[0];
    if (c.from >= 0) {
        f.Place(pawn, c.from);
    }
    if (c.otherOnTrack) {
        f.Place(red->deadPawns[c.from >= 0 ? 0 : 1], 20);
    }
    // Marked before the walk starts, since the sounds of the landing depend on it.
    f.SetSafe(pawn->PointAt(pawn->start_index + c.die), c.safeTarget);
    // From the base, the pawn is brought out by a six and walks one square.
    f.Walk(pawn, c.from >= 0 ? c.die : 6);
    f.RunUntil([&] { return f.LogCount("@@@@@@@@@@Terminated playerRed") == 1; }, 3);
    std::vector<std::string> heard;
    for (const std::string& key : f.RequestKeys()) {
        if (key != "general/PieceMove" && key.ends_with("/Turn") == false) {
            heard.push_back(key);
        }
    }
    EXPECT_EQ(heard, c.voiceAndShared);
    EXPECT_EQ(f.manager->current_player.Get(), c.extraRoll ? red : green);
}

// Red's own "Haj" line needs another pawn on the track; one in the base leaves just the shared
// sound. Either way the finish gives another roll, unless it was the seat's last pawn.
INSTANTIATE_TEST_SUITE_P(
    Table, LandingTest,
    ::testing::Values(
        LandingCase{"SafeSquare", 10, 3, false, false, true, {"tovrine/Safe"}, false},
        LandingCase{"OwnEntrySquareIsSilent", -1, 1, false, true, true, {}, false},
        LandingCase{"FinishWithOthersOnTheBoard",
                    53,
                    3,
                    true,
                    false,
                    false,
                    {"tovrine/Haj", "general/Haj"},
                    true},
        LandingCase{
            "FinishWithOthersOnlyInTheBase", 53, 3, false, true, false, {"general/Haj"}, true},
        LandingCase{"LastPawnFinishesTheSeat",
                    53,
                    3,
                    false,
                    false,
                    false,
                    {"general/Haj", "tovrine/Win"},
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
