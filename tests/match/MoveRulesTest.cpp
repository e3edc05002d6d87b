/*
 * Stands pawns on a board by hand and compares a pawn's answers about a possible move with tables
 * of expected values; no pawn walks here. A move case places its pawns first, then sets the
 * square's safety and the die, and then asks, since the answers depend on that state. Positions
 * are indexes along a seat's own route, where -1 means the base, 51 is the first entry inside home
 * and 56 the finish. The road checks set no die.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/match/MatchFixture.h"

namespace {

// Who stands on the target square, in arrival order.
enum class Occupant { Own, Other };

struct MoveCase {
    const char* name;
    // Red pawn's route index (-1 in the base) and the die value.
    int from;
    int die;
    // The target square (route index) and what stands there.
    int target;
    // Pawns are set down in this order, and the order matters: on 49, {Own, Other} leaves the move
    // legal, while {Other, Own} blocks it.
    std::vector<Occupant> occupants;
    // Both an input and an expected value: the target is marked with it and CanEnterSafe must
    // return it.
    bool safe;
    bool legal;
    // Independent of legal: with two opponents on 49 the capture answer is true although the move
    // is refused.
    bool kill;
    bool win;
    bool enterHome;
};

class MoveRulesTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveRulesTest, AnswersAsTheRulesSay) {
    const MoveCase& c = GetParam();
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red);
    Player* green = f.AddSeat(PlayersColors::Green);
    f.Start();
    Pawn* pawn = red->deadPawns[0];
    if (c.from >= 0) {
        f.Place(pawn, c.from);
    }
    for (Occupant o : c.occupants) {
        if (o == Occupant::Own) {
            // A placed pawn leaves deadPawns and the rest close up. So with the moving pawn on the
            // track, index 0 is already another pawn, and with it still in the base, index 1 is.
            f.Place(red->deadPawns[0] == pawn ? red->deadPawns[1] : red->deadPawns[0], c.target);
        } else {
            // The target counts along Red's route, so Green's pawn goes to the square of that
            // entry, not to Green's own entry of the same number.
            f.PlaceOnSquareOf(green->deadPawns[0], red, c.target);
        }
    }
    f.SetSafe(pawn->PointAt(c.target), c.safe);
    f.manager->diceSideThrown = c.die;

    EXPECT_EQ(pawn->HasLegalMove(), c.legal);
    EXPECT_EQ(pawn->CanWin(), c.win);
    EXPECT_EQ(pawn->CanEnterHome(), c.enterHome);
    // CanKill and CanEnterSafe are compared only when the target lies on the route: 53 + 4 = 57 is
    // past the last entry, 56, and a pawn in the base has no square to count from.
    if (c.from >= 0 && c.from + c.die <= MatchFixture::RouteLength - 1) {
        EXPECT_EQ(pawn->CanKill(), c.kill);
        EXPECT_EQ(pawn->CanEnterSafe(), c.safe);
    }
}

using O = Occupant;
// The test does not compute target: 45 with a die of 4 is written out as 49, so changing from or
// die means changing target too.
INSTANTIATE_TEST_SUITE_P(
    Table, MoveRulesTest,
    ::testing::Values(
        MoveCase{"BaseSixIgnoresTwoOpponentsOnTheEntry",
                 -1,
                 6,
                 0,
                 {O::Other, O::Other},
                 false,
                 true,
                 false,
                 false,
                 false},
        MoveCase{"BaseNeedsASix", -1, 3, 0, {}, false, false, false, false, false},
        MoveCase{"ExactCountFinishes", 53, 3, 56, {}, false, true, false, true, false},
        MoveCase{"OvershootIsIllegal", 53, 4, 56, {}, false, false, false, false, false},
        MoveCase{"LastRingSquareEntersHome", 50, 1, 51, {}, false, true, false, false, true},
        MoveCase{"InsideHomeDoesNotEnterAgain", 51, 2, 53, {}, false, true, false, false, false},
        MoveCase{"OneOpponentIsACapture", 45, 4, 49, {O::Other}, false, true, true, false, false},
        MoveCase{
            "TwoOpponentsBlock", 45, 4, 49, {O::Other, O::Other}, false, false, true, false, false},
        MoveCase{
            "OwnPawnsNeverBlock", 45, 4, 49, {O::Own, O::Own}, false, true, false, false, false},
        MoveCase{"FirstArrivalOwnDecides",
                 45,
                 4,
                 49,
                 {O::Own, O::Other},
                 false,
                 true,
                 false,
                 false,
                 false},
        MoveCase{"FirstArrivalOtherBlocks",
                 45,
                 4,
                 49,
                 {O::Other, O::Own},
                 false,
                 false,
                 true,
                 false,
                 false},
        MoveCase{"SafeSquareNeitherBlocksNorCaptures",
                 45,
                 4,
                 49,
                 {O::Other, O::Other},
                 true,
                 true,
                 false,
                 false,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// Both limits are tested from both sides: 37 and 51 are out, 38 and 50 are in, and 50 - 38 + 1 =
// 13.
TEST(MoveRules, CloseToHomeIsTheLastThirteenRingSquares) {
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red);
    f.Start();
    Pawn* pawn = red->deadPawns[0];
    for (auto [at, close] :
         std::vector<std::pair<int, bool>>{{37, false}, {38, true}, {50, true}, {51, false}}) {
        f.Place(pawn, at);
        EXPECT_EQ(pawn->IsCloseToHome(), close) << "on " << at;
    }
}

struct RoadCase {
    const char* name;
    int from;
    // Route index of another pawn of the same seat, or -1 for none.
    int neighbour;
    bool front;
    bool back;
};

class RoadTest : public ::testing::TestWithParam<RoadCase> {};

TEST_P(RoadTest, LooksSevenSquaresAlongTheSeatsOwnRoute) {
    const RoadCase& c = GetParam();
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red);
    Player* green = f.AddSeat(PlayersColors::Green);
    f.Start();
    Pawn* pawn = red->deadPawns[0];
    f.Place(pawn, c.from);
    if (c.neighbour >= 0) {
        f.Place(red->deadPawns[0], c.neighbour);
    }
    // A pawn just behind Red's entry square, on the ring but off Red's route: never looked at.
    f.Place(green->deadPawns[0], 38);
    EXPECT_EQ(pawn->RoadSafeFront(), c.front);
    EXPECT_EQ(pawn->RoadSafeBack(), c.back);
}

// From 20 the view ahead ends at 27, so a pawn on 28 leaves the road clear. Near the ends of the
// route it is cut short: from 54 just 55 and 56 remain, and from 0 nothing lies behind.
INSTANTIATE_TEST_SUITE_P(Table, RoadTest,
                         ::testing::Values(RoadCase{"ClearRoad", 20, -1, true, true},
                                           RoadCase{"OwnPawnThreeAhead", 20, 23, false, true},
                                           RoadCase{"OwnPawnSevenAhead", 20, 27, false, true},
                                           RoadCase{"OwnPawnEightAhead", 20, 28, true, true},
                                           RoadCase{"OwnPawnThreeBehind", 20, 17, true, false},
                                           RoadCase{"OwnPawnEightBehind", 20, 12, true, true},
                                           RoadCase{"NearTheEndSeesTheFinish", 54, 56, false, true},
                                           RoadCase{"FromThreeTheEntryIsBehind", 3, 0, true, false},
                                           RoadCase{"OnTheEntryNothingIsBehind", 0, -1, true,
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
