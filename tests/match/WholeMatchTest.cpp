/*
 * Plays whole matches between four computer seats from fixed seeds and checks the model after each
 * simulated frame. The first roll is started by hand, and from then on the turns drive themselves
 * until the manager reports the end. Pawn lists, squares and seat counts are compared with one
 * another, while the roll counters are compared with those of the frame before. Final ranks and
 * match length are checked once the loop ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "tests/match/MatchFixture.h"

namespace {

bool Lists(const std::vector<Pawn*>& list, const Pawn* pawn) {
    return std::find(list.begin(), list.end(), pawn) != list.end();
}

// Four computer seats play to the end; every frame the model must hold together.
class WholeMatchTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(WholeMatchTest, FourComputersPlayToTheEndAndTheModelHoldsEveryFrame) {
    MatchFixture f(GetParam());
    std::vector<Player*> seats;
    for (PlayersColors colour :
         {PlayersColors::Red, PlayersColors::Green, PlayersColors::Blue, PlayersColors::Yellow}) {
        seats.push_back(f.AddSeat(colour, true));
    }
    f.Start();
    f.manager->StartRoutine(seats[0]->GetDice()->RollTheDice());

    std::vector<Point*> squares = f.engine.ActiveScene().FindComponents<Point>();
    // These maps hold the counters as last seen; a seat not yet entered reads as zero.
    std::map<Player*, int> rollsSeen;
    std::map<Player*, int> sixesSeen;
    std::map<Player*, int> nonSixesInARow;
    int frames = 0;
    // The limit is 216000 frames, one hour of play at 60 frames per second, so a match that gets
    // stuck fails instead of running on.
    while (!f.manager->gameOver && frames < 60 * 3600) {
        f.headless.Frames(1);
        ++frames;
        ASSERT_EQ(f.manager->players.size(),
                  static_cast<std::size_t>(f.manager->numberOfPlayers + f.manager->numberOfAI));
        // Counts on how many squares a pawn is listed, so a pawn left behind on its old square
        // shows up as two.
        std::map<const Pawn*, int> listings;
        for (const Point* square : squares) {
            for (const Pawn* pawn : square->playersInPoint) {
                ++listings[pawn];
            }
        }
        for (Player* seat : seats) {
            if (seat->stats.rolls != rollsSeen[seat]) {
                ASSERT_EQ(seat->stats.rolls, rollsSeen[seat] + 1);
                // The sixes counter moves along with the roll counter when the die shows six.
                const bool six = seat->stats.sixes != sixesSeen[seat];
                nonSixesInARow[seat] = six ? 0 : nonSixesInARow[seat] + 1;
                // After two rolls without a six, the seat's next roll has to be one.
                ASSERT_LT(nonSixesInARow[seat], 3) << "frame " << frames;
                rollsSeen[seat] = seat->stats.rolls;
                sixesSeen[seat] = seat->stats.sixes;
            }
            for (Pawn* pawn : seat->pawns) {
                const bool inBase = Lists(seat->deadPawns, pawn);
                const bool onTrack = Lists(seat->alivePawns, pawn);
                ASSERT_FALSE(inBase && onTrack);
                ASSERT_EQ(pawn->isDead, inBase);
                const int listedOn = listings.count(pawn) ? listings[pawn] : 0;
                if (inBase) {
                    ASSERT_EQ(listedOn, 0);
                } else if (!onTrack) {
                    // A pawn in neither list is home: it stands on the last square of the route
                    // and is still listed there.
                    ASSERT_EQ(pawn->start_index, MatchFixture::RouteLength - 1);
                    ASSERT_EQ(listedOn, 1);
                } else if (pawn->start_index >= 0) {
                    // A track pawn whose index is still negative has not reached its first square,
                    // so neither check applies to it.
                    ASSERT_EQ(listedOn, 1);
                    ASSERT_TRUE(Lists(pawn->PointAt(pawn->start_index)->playersInPoint, pawn));
                }
            }
        }
    }
    ASSERT_TRUE(f.manager->gameOver) << "the match ends";
    EXPECT_EQ(f.manager->ranks.size(), 4u);
    EXPECT_TRUE(f.manager->players.empty());
    int finishers = 0;
    for (Player* seat : seats) {
        finishers += seat->FinishedPawns() == 4 ? 1 : 0;
        EXPECT_GE(seat->stats.rolls, seat->stats.sixes);
    }
    EXPECT_EQ(finishers, 3) << "the last seat is ranked without bringing every pawn home";
    // The match clock may differ from the counted frames by up to a second.
    EXPECT_NEAR(f.manager->MatchSeconds(), frames / 60.0, 1.0);
    EXPECT_EQ(f.manager->returnsInProgress, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeMatchTest, ::testing::Values(1u, 7u, 42u));

}  // namespace
