/*
 * Checks a die roll from the tap to its consequences: who may start a roll, how long it runs and
 * which values it gives, then whether the turn passes, a pawn moves by itself or the seat has to
 * choose. The table tests for outcomes and markers set the value directly through the fixture, so
 * no faces are cycled, while the roll tests run the die's routine over game time. Some of these
 * detach the die from its seat to look at the roll alone. Results are read from the manager, the
 * seat and the recorded sound requests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/match/MatchFixture.h"

namespace {

struct OutcomeCase {
    const char* name;
    // Route indices of Red's pawns on the track, and how many pawns Red has in all.
    std::vector<int> alive;
    int pawns;
    int die;
    // What follows: the turn passes, or Red moves or chooses.
    bool passes;
    State state;
    bool extraRoll;
    // Voice lines of the outcome itself, as "set/key".
    std::vector<std::string> sounds;
};

class RollOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(RollOutcomeTest, FollowsTheFirstMatchingRow) {
    const OutcomeCase& c = GetParam();
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red, false, c.pawns);
    Player* green = f.AddSeat(PlayersColors::Green);
    f.Start();
    for (int at : c.alive) {
        f.Place(red->deadPawns[0], at);
    }
    f.Outcome(red, c.die);

    EXPECT_EQ(f.manager->current_player.Get(), c.passes ? green : red);
    EXPECT_EQ(red->hasNextTurn, c.extraRoll);
    // The Out line is requested by the fixture's Outcome before the roll is applied, when the
    // preview reports a pawn to bring out; the Six line is requested after that.
    EXPECT_EQ(f.RequestKeys(), c.sounds);
    if (c.passes) {
        EXPECT_EQ(red->state, State::Idle);
        EXPECT_TRUE(f.manager->allowRoll) << "the hand-over frees the die";
        return;
    }
    EXPECT_EQ(red->state, c.state);
    // In Movement nothing is left to choose: the pawn is already selected, and one just brought
    // out of the base counts too, as it is in alivePawns by now.
    if (c.state == State::Movement) {
        ASSERT_FALSE(red->alivePawns.empty());
        EXPECT_EQ(red->selected_pawn, red->alivePawns[0]);
    } else {
        EXPECT_EQ(red->selected_pawn, nullptr) << "the seat chooses";
    }
}

// A route has entries 0 to 56 and a pawn cannot pass the end: from 54 a 5 would need entry 59, and
// from 52 a 6 would need 58. A six still gives a choice when a pawn waits in the base, even if the
// one on the track is stuck; with an empty base and no usable move it passes the turn and grants
// no extra roll.
INSTANTIATE_TEST_SUITE_P(
    Rows, RollOutcomeTest,
    ::testing::Values(
        OutcomeCase{
            "AllInBaseSixBringsOneOut", {}, 4, 6, false, State::Movement, true, {"tovrine/Out"}},
        OutcomeCase{"AllInBaseOtherValuePasses", {}, 4, 5, true, State::Idle, false, {}},
        OutcomeCase{"OnePawnMovesWithoutAChoice", {10}, 4, 3, false, State::Movement, false, {}},
        OutcomeCase{"OnePawnThatCannotMovePasses", {54}, 4, 5, true, State::Idle, false, {}},
        OutcomeCase{"LonePawnSixRollsAgain", {10}, 1, 6, false, State::Movement, true, {}},
        OutcomeCase{
            "LonePawnUnusableSixPassesWithoutExtraRoll", {52}, 1, 6, true, State::Idle, false, {}},
        OutcomeCase{"SixWithPawnsInBaseLetsChoose",
                    {10},
                    4,
                    6,
                    false,
                    State::Selection,
                    true,
                    {"tovrine/Six"}},
        OutcomeCase{"SixWithBaseAndStuckPawnStillChooses",
                    {54},
                    4,
                    6,
                    false,
                    State::Selection,
                    true,
                    {"tovrine/Six"}},
        OutcomeCase{"SixWithTwoOnTrackLetsChoose",
                    {10, 20},
                    2,
                    6,
                    false,
                    State::Selection,
                    true,
                    {"tovrine/Six"}},
        OutcomeCase{"UnusableSixWithEmptyBasePasses", {52, 53}, 2, 6, true, State::Idle, false, {}},
        OutcomeCase{
            "TwoOnTrackChooseWithoutVoice", {10, 20}, 4, 3, false, State::Selection, false, {}},
        OutcomeCase{
            "TwoOnTrackNeitherCanMovePasses", {54, 55}, 4, 4, true, State::Idle, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RollOutcome, BringingOutASinglePawnLeavesOnItsEntrySquareAndRollsAgain) {
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red);
    f.AddSeat(PlayersColors::Green);
    f.Start();
    f.Roll(red, 6);
    EXPECT_EQ(f.LogCount("Revived a pawn"), 1);
    ASSERT_EQ(red->alivePawns.size(), 1u);
    Pawn* out = red->alivePawns[0];
    // Roll returns soon after the 0.55 s of faces, when the hop to the entry square may still be
    // under way; the extra half second lets it finish before the position is compared.
    f.headless.Seconds(0.5);
    EXPECT_EQ(out->start_index, 0);
    EXPECT_EQ(out->Owner()->Position(), red->waypoints[0]->Position());
    EXPECT_EQ(f.Requests("general", "PieceMove"), 1) << "one hop from the base";
    EXPECT_EQ(f.manager->current_player.Get(), red);
    EXPECT_TRUE(f.manager->allowRoll);
}

// Red's markers after a roll: which of its pawns show which marker.
enum class Mark { None, Ordinary, Unique };

struct MarkerCase {
    const char* name;
    bool ai;
    int die;
    // Route indices of Red's pawns on the track (the others wait in the base).
    std::vector<int> alive;
    std::vector<Mark> aliveMarks;
    Mark baseMark;
};

class MarkerTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerTest, ShowWhatATapWillTake) {
    const MarkerCase& c = GetParam();
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red, c.ai);
    f.AddSeat(PlayersColors::Green);
    f.Start();
    for (int at : c.alive) {
        f.Place(red->deadPawns[0], at);
    }
    f.Outcome(red, c.die);
    auto markOf = [](const Pawn* p) {
        EXPECT_FALSE(p->highlight->ActiveSelf() && p->uniqueHiglight->ActiveSelf());
        return p->uniqueHiglight->ActiveSelf() ? Mark::Unique
               : p->highlight->ActiveSelf()    ? Mark::Ordinary
                                               : Mark::None;
    };
    for (std::size_t i = 0; i < c.alive.size(); ++i) {
        EXPECT_EQ(markOf(red->alivePawns[i]), c.aliveMarks[i]) << "pawn on " << c.alive[i];
    }
    // A six that leaves a choice has brought nobody out yet, so the waiting pawns are still in
    // deadPawns and share one expected mark.
    for (const Pawn* p : red->deadPawns) {
        EXPECT_EQ(markOf(p), c.baseMark);
    }

    red->StopHighlight();
    for (const Pawn* p : red->pawns) {
        EXPECT_EQ(markOf(p), Mark::None) << "every marker goes once the seat has chosen";
    }
}

// With a 3 the pawn on 10 gets the ordinary marker, the one on 50 reaches home entry 53 and gets
// the unique one, and the one on 54 would need 57, past the last entry. With a 6 the pawn on 50
// lands exactly on 56.
INSTANTIATE_TEST_SUITE_P(Table, MarkerTest,
                         ::testing::Values(MarkerCase{"OrdinaryHomeAndStuck",
                                                      false,
                                                      3,
                                                      {10, 50, 54},
                                                      {Mark::Ordinary, Mark::Unique, Mark::None},
                                                      Mark::None},
                                           MarkerCase{"SixMarksTheBaseAndAFinish",
                                                      false,
                                                      6,
                                                      {10, 50},
                                                      {Mark::Ordinary, Mark::Unique},
                                                      Mark::Ordinary},
                                           MarkerCase{"ComputerSeatsShowNone",
                                                      true,
                                                      6,
                                                      {10, 50},
                                                      {Mark::None, Mark::None},
                                                      Mark::None}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DiceRoll, NeverThreeNonSixesInARowAndTheFaceShownIsTheValue) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        MatchFixture f(seed);
        Player* red = f.AddSeat(PlayersColors::Red);
        f.Start();
        Dice* die = red->GetDice();
        die->player = nullptr;  // the outcome is not under test here
        int nonSixes = 0;
        int forced = 0;
        for (int roll = 0; roll < 150; ++roll) {
            // Each roll is the first of a fresh match, with the six guarantee's count carried on.
            const int counter = f.manager->match.seats[0].sixCounter;
            f.manager->match = rules::NewMatch(f.manager->matchBoard, f.manager->match.seats);
            f.manager->match.seats[0].sixCounter = counter;
            die->StartRoutine(die->RollTheDice());
            // A full roll takes 0.55 s, so the value is set and the last face is shown when the
            // checks below run.
            f.headless.Seconds(0.6);
            const int value = f.manager->diceSideThrown;
            ASSERT_GE(value, 1);
            ASSERT_LE(value, 6);
            EXPECT_EQ(die->Owner()->GetComponent<SpriteRenderer>()->sprite,
                      f.manager->diceSides[value - 1]);
            // A six right after two other values is where the guarantee applies: after a 4 and a 2
            // nonSixes is 2, so the next roll has to be a six.
            if (value == 6) {
                forced += nonSixes == 2 ? 1 : 0;
                nonSixes = 0;
            } else {
                ASSERT_LT(++nonSixes, 3) << "seed " << seed << " roll " << roll;
            }
        }
        EXPECT_GT(forced, 0) << "the guarantee had to step in at least once";
    }
}

TEST(DiceRoll, ElevenFacesTakeFiftyFiveHundredthsOfASecond) {
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red);
    f.Start();
    Dice* die = red->GetDice();
    die->player = nullptr;
    f.manager->diceSideThrown = 0;
    die->StartRoutine(die->RollTheDice());
    // No frame has been run yet: the routine has to lock the die and request its sound before its
    // first wait, so that the die is not free while it rolls.
    EXPECT_FALSE(f.manager->allowRoll);
    EXPECT_EQ(f.RequestKeys(), std::vector<std::string>{"general/Roll"});
    const double took = f.RunUntil([&] { return f.manager->diceSideThrown != 0; }, 2);
    // Eleven faces at 0.05 s each make 0.55 s, give or take one and a half frames at 60 a second.
    // RunUntil returns -1 on a timeout, which fails here as well.
    EXPECT_NEAR(took, 0.55, 1.5 / 60);
}

TEST(DiceRoll, DebugDieWaitsForAHeldNumberKey) {
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red);
    f.Start();
    Dice* die = red->GetDice();
    die->player = nullptr;
    f.manager->isDebuging = true;
    f.manager->diceSideThrown = 0;
    die->StartRoutine(die->RollTheDice());
    f.headless.Seconds(3);
    EXPECT_EQ(f.manager->diceSideThrown, 0) << "no key held: the die keeps cycling";
    f.HoldDieKey(4);
    f.headless.Seconds(0.6);
    EXPECT_EQ(f.manager->diceSideThrown, 4);
    EXPECT_EQ(die->sixCounter, die->SixMax) << "the guarantee stays out of debug rolls";
    EXPECT_EQ(f.Requests("general", "Roll"), 1);
}

struct TapCase {
    const char* name;
    // Tap Green's die instead of Red's; tap while the match is over; tap twice.
    bool otherSeat;
    bool gameOver;
    bool twice;
    int rolls;
};

class DieTapTest : public ::testing::TestWithParam<TapCase> {};

TEST_P(DieTapTest, RollsOnlyTheCurrentSeatsFreeDie) {
    const TapCase& c = GetParam();
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red);
    Player* green = f.AddSeat(PlayersColors::Green);
    f.Start();
    f.manager->gameOver = c.gameOver;
    Object* die = (c.otherSeat ? green : red)->GetDice()->Owner();
    f.Tap(die);
    // Three frames leave the first roll still running when the second tap arrives. The value is
    // not needed, as the number of Roll requests tells how many rolls were started.
    f.headless.Frames(3);
    if (c.twice) {
        f.Tap(die);
        f.headless.Frames(1);
    }
    EXPECT_EQ(f.Requests("general", "Roll"), c.rolls);
}

INSTANTIATE_TEST_SUITE_P(Table, DieTapTest,
                         ::testing::Values(TapCase{"OwnDieRolls", false, false, false, 1},
                                           TapCase{"OtherSeatsDieIgnored", true, false, false, 0},
                                           TapCase{"IgnoredAfterTheMatch", false, true, false, 0},
                                           TapCase{"TapDuringARollIgnored", false, false, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DiceRoll, ARollUnderTheManagerEndsQuietlyWhenItsDieIsGone) {
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red);
    f.Start();
    Dice* die = red->GetDice();
    f.manager->diceSideThrown = 0;
    // The manager runs the routine here, so destroying the die's object does not stop it from
    // outside; it has to notice the loss itself and end without setting a value.
    f.manager->StartRoutine(die->RollTheDice());
    f.headless.Frames(5);
    f.engine.ActiveScene().Destroy(die->Owner());
    // Longer than a whole roll, so a routine that went on would have set a value by now.
    f.headless.Seconds(1);
    EXPECT_EQ(f.manager->diceSideThrown, 0);
    EXPECT_EQ(f.engine.RoutineCount(), 0u);
}

}  // namespace
