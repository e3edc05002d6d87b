/*
 * Checks how pawns that share a square are moved and scaled so that they stay visible. Each table
 * row lets pawns arrive on one ring square, waits for the delayed layout, then applies departures
 * or a re-layout after a choice, and compares the remaining pawns with their expected offsets and
 * sizes. A separate test follows a lone pawn that starts off centre and too small.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/engine/Object.h"
#include "tests/match/MatchFixture.h"

namespace {

// A pawn's height at rest size, 0.5 x 0.6 = 0.3 units; the steps of a stack are fractions of it.
constexpr float H = MatchFixture::PawnScale * MatchFixture::PawnPictureHeight;
constexpr float Full = MatchFixture::PawnScale;

// Where a pawn should stand relative to the square, and its uniform scale.
struct Spot {
    Vec3 offset;
    float scale;
};

struct LayoutCase {
    const char* name;
    bool safe;
    // Seats (0 Red, 1 Green) of the pawns arriving, in order.
    std::vector<int> arrivals;
    // Positions in the arrival list of the pawns that leave again, in order.
    std::vector<int> departures;
    // Position in the arrival list of the current seat's chosen pawn for a re-layout after
    // the choice, or -1 for none.
    int chosen;
    int playersCount;
    // The expected spot of each arrival that is still on the square (nothing: left alone).
    std::vector<std::optional<Spot>> spots;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, KeepsEveryPawnOnTheSquareVisible) {
    const LayoutCase& c = GetParam();
    MatchFixture f;
    Player* seats[] = {f.AddSeat(PlayersColors::Red), f.AddSeat(PlayersColors::Green)};
    f.Start();
    Object* squareObject = f.ring[20];
    Point* square = squareObject->GetComponent<Point>();
    f.SetSafe(square, c.safe);
    const Vec3 centre = squareObject->Position();

    std::vector<Pawn*> arrived;
    // The pawns join the square without Place and so stay in deadPawns, which is why each seat
    // needs its own running index.
    int next[2] = {0, 0};
    for (int seat : c.arrivals) {
        Pawn* pawn = seats[seat]->deadPawns[next[seat]++];
        // Arrive slightly off the centre, so that "left alone" can be told from "placed".
        pawn->Owner()->SetPosition(centre + Vec3{0.05f, 0.05f, 0});
        square->AddPawnToPoint(pawn);
        arrived.push_back(pawn);
    }
    f.headless.Seconds(Point::FitDelay + 0.05);
    // No frame runs between a departure and the checks, so the pawns that stay have to be laid out
    // again within the call.
    for (int leaving : c.departures) {
        square->RemovePawnFromPoint(arrived[leaving]);
    }
    Vec3 chosenAt;
    if (c.chosen >= 0) {
        Pawn* pick = arrived[c.chosen];
        // The chosen pawn is the selected one of the current seat, so both are set. It is then
        // lifted 3 units off the square, where being laid out with the others would show.
        f.manager->current_player = pick->player->HandleAs<Player>();
        pick->player->selected_pawn = pick;
        pick->Owner()->SetPosition(centre + Vec3{0, 3, 0});
        chosenAt = pick->Owner()->Position();
        square->AfterSelectFitInPoint();
        EXPECT_EQ(pick->Owner()->Position(), chosenAt) << "the chosen pawn keeps its place";
    }

    EXPECT_EQ(square->players_count, c.playersCount);
    ASSERT_EQ(c.spots.size(), arrived.size());
    for (std::size_t i = 0; i < arrived.size(); ++i) {
        if (!c.spots[i]) {
            continue;
        }
        const Vec3 at = arrived[i]->Owner()->Position() - centre;
        // In a stack of three the second pawn stands H / 6 = 0.05 up, the same y as its nudge on
        // arrival, so it is x going back to 0 that proves it was placed.
        EXPECT_NEAR(at.x, c.spots[i]->offset.x, 1e-4) << "pawn " << i;
        EXPECT_NEAR(at.y, c.spots[i]->offset.y, 1e-4) << "pawn " << i;
        EXPECT_NEAR(arrived[i]->Owner()->localScale.x, c.spots[i]->scale, 1e-5) << "pawn " << i;
    }
}

const Vec3 Off{0.05f, 0.05f, 0};
// A stack of n pawns rises in steps of H / (2n): 0.075 for two, 0.05 for three. The chosen pawn
// takes no step but counts in n, so the other two stand at 0 and 0.05, not at 0 and 0.075. With
// two seats on the square each pawn is halved and moved to its own corner.
INSTANTIATE_TEST_SUITE_P(
    Table, LayoutTest,
    ::testing::Values(
        LayoutCase{"LonePawnIsLeftAlone", false, {0}, {}, -1, 1, {Spot{Off, Full}}},
        LayoutCase{"TwoOfOneSeatStack",
                   false,
                   {0, 0},
                   {},
                   -1,
                   1,
                   {Spot{{0, 0, 0}, Full}, Spot{{0, H / 4, 0}, Full}}},
        LayoutCase{"ThreeOfOneSeatStack",
                   false,
                   {0, 0, 0},
                   {},
                   -1,
                   1,
                   {Spot{{0, 0, 0}, Full}, Spot{{0, H / 6, 0}, Full}, Spot{{0, H / 3, 0}, Full}}},
        LayoutCase{"TwoSeatsShareACornerEach",
                   true,
                   {0, 1},
                   {},
                   -1,
                   2,
                   {Spot{{-0.2f, 0.2f, 0}, Full / 2}, Spot{{-0.2f, -0.2f, 0}, Full / 2}}},
        LayoutCase{"OneSeatLeavingRestacksTheOther",
                   true,
                   {0, 1, 0},
                   {1},
                   -1,
                   1,
                   {Spot{{0, 0, 0}, Full}, std::nullopt, Spot{{0, H / 4, 0}, Full}}},
        LayoutCase{"LastPawnLeaving", false, {0}, {0}, -1, 0, {std::nullopt}},
        LayoutCase{"ChosenPawnIsPassedOverButCounted",
                   false,
                   {0, 0, 0},
                   {},
                   0,
                   1,
                   {std::nullopt, Spot{{0, 0, 0}, Full}, Spot{{0, H / 6, 0}, Full}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, AfterSelectPutsALonePawnBackOnTheCentreAtFullSize) {
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red);
    f.Start();
    Point* square = f.ring[20]->GetComponent<Point>();
    Pawn* pawn = red->deadPawns[0];
    pawn->Owner()->SetPosition(f.ring[20]->Position() + Vec3{0.2f, 0.2f, 0});
    // Half size and off centre, much as sharing a square leaves a pawn. Arriving alone does not
    // undo this; the re-layout after a choice does.
    pawn->Owner()->localScale = Vec3::One(Full / 2);
    square->AddPawnToPoint(pawn);
    f.headless.Seconds(0.3);
    EXPECT_NEAR(pawn->Owner()->localScale.x, Full / 2, 1e-6) << "a lone arrival is left alone";
    square->AfterSelectFitInPoint();
    EXPECT_EQ(pawn->Owner()->Position(), f.ring[20]->Position());
    EXPECT_NEAR(pawn->Owner()->localScale.x, Full, 1e-6);
}

}  // namespace
