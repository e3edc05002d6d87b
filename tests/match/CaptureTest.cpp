/*
 * Runs captures frame by frame on a board built by the fixture and checks the victim's walk home,
 * the locked die and the capturer's extra roll. Seats are added first, then the match starts, then
 * pawns are placed and a walk or roll sets things going. Progress is read from log lines, sound
 * requests and the manager's fields, so those texts and keys are part of what the tests fix. The
 * last test instead leaves the board with work still pending and expects silence.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/match/MatchFixture.h"

namespace {

// Red (human unless asked) stands on 30 with the turn; Green has a pawn on its own 21, which is
// Red's 34: a roll of 4 captures it.
struct CaptureBoard {
    explicit CaptureBoard(bool redIsComputer = false) {
        red = f.AddSeat(PlayersColors::Red, redIsComputer);
        green = f.AddSeat(PlayersColors::Green);
        f.Start();
        // Placing a pawn takes it out of deadPawns, so deadPawns[0] names a different pawn at each
        // call. The pawn put on 30 is first into alivePawns and becomes the hunter; the one on 5
        // stays behind.
        f.Place(red->deadPawns[0], 30);
        f.Place(green->deadPawns[0], 21);
        f.Place(red->deadPawns[0], 5);
        hunter = red->alivePawns[0];
        victim = green->alivePawns[0];
        f.Walk(hunter, 4);
    }
    MatchFixture f;
    Player* red = nullptr;
    Player* green = nullptr;
    Pawn* hunter = nullptr;
    Pawn* victim = nullptr;
};

TEST(Capture, SendsThePawnHomeOverEverySquareThenFreesTheDieAfterItsWait) {
    CaptureBoard b;
    MatchFixture& f = b.f;
    std::set<int> stoodOn;
    const double landed =
        f.RunUntil([&] { return f.LogCount("@@@@@@@@@@Terminated playerRed") > 0; }, 2);
    // Each hop starts on the first frame after the last one came to rest.
    EXPECT_GE(landed, 0.75);
    // The slack is up to one frame for each of four hops plus half a frame: 4.5 / 60 = 0.075 s, so
    // landing by 0.825 s passes.
    EXPECT_LE(landed, 0.75 + 4.5 / 60) << "the landing comes as the fourth hop starts";
    // The whole list is compared in order, so an extra, missing or early sound fails too.
    EXPECT_EQ(f.RequestKeys(),
              (std::vector<std::string>{"general/PieceMove", "general/PieceMove",
                                        "general/PieceMove", "general/PieceMove", "tovrine/Kill",
                                        "general/kill", "general/Return"}));
    EXPECT_EQ(f.LogCount("killed Green player pawn"), 1);
    EXPECT_TRUE(b.red->hasNextTurn);
    EXPECT_EQ(b.red->stats.capturesMade, 1);
    EXPECT_TRUE(b.victim->isDead);
    EXPECT_EQ(b.green->deadPawns.back(), b.victim);
    EXPECT_TRUE(b.green->alivePawns.empty());
    EXPECT_EQ(b.hunter->PointAt(34)->playersInPoint, std::vector<Pawn*>{b.hunter});

    const Vec3 home = b.victim->homePoint->Position();
    const double walked = f.RunUntil(
        [&] {
            // Checked on every frame of the walk. Squares 0 and 21 are scanned although neither is
            // expected, so a stop on either would fail the comparison below.
            for (int i = 0; i <= 21; ++i) {
                if ((b.victim->Owner()->Position() - b.green->waypoints[i]->Position())
                        .SqrMagnitude() < 1e-8f) {
                    stoodOn.insert(i);
                }
            }
            EXPECT_FALSE(f.manager->allowRoll) << "the die stays locked during the walk";
            return b.victim->Owner()->Position() == home;
        },
        10);
    ASSERT_GT(walked, 0);
    std::set<int> expected;
    for (int i = 1; i <= 20; ++i) {
        expected.insert(i);
    }
    EXPECT_EQ(stoodOn, expected) << "back over 20 ... 1 and straight on to the base";
    const double wait = f.RunUntil([&] { return f.manager->allowRoll; }, 3);
    // 0.05 s for each of the 20 squares walked back gives 1 s, give or take a frame and a half
    // (0.025 s).
    EXPECT_NEAR(wait, 0.05 * 20, 1.5 / 60);
    EXPECT_EQ(f.LogCount("pawn is dead"), 1);
    EXPECT_GT(f.LogCount("Stuck Here"), 0);
    // The pawn must be back in its base state, ready to be brought out again.
    EXPECT_EQ(b.victim->start_index, -1);
    EXPECT_EQ(b.victim->nextWaypointIndex, 0);
    EXPECT_TRUE(b.victim->Owner()->GetComponent<BoxCollider2D>()->enabled);
    EXPECT_EQ(f.manager->current_player.Get(), b.red) << "the capturer rolls again";
    EXPECT_EQ(f.Requests("general", "Roll"), 0) << "a human seat taps its die itself";
}

TEST(Capture, AComputerRollsOnceItsVictimIsHome) {
    CaptureBoard b(true);
    MatchFixture& f = b.f;
    // The hunter's walk asks for no roll sound, so the first "Roll" is the computer's own. The
    // victim's return must already be logged by then.
    const double rolled = f.RunUntil([&] { return f.Requests("general", "Roll") > 0; }, 10);
    ASSERT_GT(rolled, 0);
    EXPECT_EQ(f.LogCount("pawn is dead"), 1);
    EXPECT_EQ(f.LogCount("Roll after death !!!!!!!!!!!"), 1);
}

TEST(Capture, SeveralReturnsReleaseTheDieAndRollOnlyAfterTheLast) {
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red, true);
    Player* green = f.AddSeat(PlayersColors::Green);
    f.Start();
    // Two Green pawns stacked on Red's entry square, one of them pushed off its centre so
    // that its walk home takes longer.
    f.PlaceOnSquareOf(green->deadPawns[0], red, 0);
    f.PlaceOnSquareOf(green->deadPawns[0], red, 0);
    f.headless.Seconds(0.3);
    green->alivePawns[1]->Owner()->SetPosition(red->waypoints[0]->Position() + Vec3{0, -3, 0});

    // Red has no pawn out, so the six brings one onto square 0, where both Green pawns stand.
    f.Roll(red, 6);
    const double landed =
        f.RunUntil([&] { return f.LogCount("killed Green player pawn") == 2; }, 2);
    ASSERT_GE(landed, 0);
    // One count per captured pawn; the die stays locked until both are home.
    EXPECT_EQ(f.manager->returnsInProgress, 2);
    const double firstHome = f.RunUntil([&] { return f.LogCount("pawn is dead") == 1; }, 10);
    ASSERT_GE(firstHome, 0);
    EXPECT_FALSE(f.manager->allowRoll) << "one pawn is still walking home";
    EXPECT_EQ(f.LogCount("Roll after death !!!!!!!!!!!"), 0);
    const double secondHome = f.RunUntil([&] { return f.LogCount("pawn is dead") == 2; }, 10);
    ASSERT_GT(secondHome, 0);
    // Leaves a frame for the roll that follows the last return.
    f.headless.Frames(1);
    EXPECT_EQ(f.LogCount("Roll after death !!!!!!!!!!!"), 1);
    EXPECT_EQ(f.Requests("general", "Roll"), 2) << "the six, then one roll after the returns";
    EXPECT_EQ(red->stats.capturesMade, 2);
}

TEST(Capture, PendingCallsAndRoutinesNeverTouchABoardThatHasGone) {
    MatchFixture f;
    // An empty scene, so a sound or routine seen after the load can only come from the old board.
    f.engine.RegisterScene("Elsewhere", [](Scene&) {});
    Player* red = f.AddSeat(PlayersColors::Red);
    Player* green = f.AddSeat(PlayersColors::Green, true);
    f.Start();
    f.Place(red->deadPawns[0], 30);
    f.Place(green->deadPawns[0], 21);
    f.audio->waitTime = 1.5f;
    f.manager->NextPlayer();  // turn call in 1.5 s, the computer's roll in 1 s
    f.headless.Frames(1);
    f.manager->StartRoutine(red->GetDice()->RollTheDice());  // a roll under the manager
    red->alivePawns[0]->PointAt(30)->AddPawnToPoint(green->alivePawns[0]);  // a layout pending
    // Drops the sounds made while setting up; only those after the scene change count.
    f.requests.clear();
    f.engine.LoadScene("Elsewhere");
    // Longer than the 1.5 s turn call and the 1 s roll, so both would have come due.
    f.headless.Seconds(3);
    EXPECT_TRUE(f.requests.empty());
    EXPECT_EQ(f.engine.RoutineCount(), 0u);
}

}  // namespace
