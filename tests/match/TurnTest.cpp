/*
 * Checks how the turn passes between seats, and what a finish or a removal does to the seats still
 * racing. The manager keeps a growing counter and takes it modulo the number of seats racing, so
 * when a finisher leaves the list the next seat must still be the one that followed it. A
 * hand-over also moves the turn indicator and switches the pawns' colliders, and the turn call and
 * a computer's roll each follow at their own time. With two seats the first finish ends the match,
 * and after that turn calls, rolls and taps must do nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/match/MatchFixture.h"

namespace {

// A seat brings its last pawn home: three are home, the last walks its final square.
void Finish(MatchFixture& f, Player* seat) {
    // A copy, because Place takes pawns out of deadPawns and indexes into the live list would
    // shift.
    const std::vector<Pawn*> pawns = seat->deadPawns;
    for (int p = 0; p < 3; ++p) {
        f.Place(pawns[p], MatchFixture::RouteLength - 1);
        // Home pawns are taken out of alivePawns by hand, so that pawns[3] is the one still out
        // when it lands.
        std::erase(seat->alivePawns, pawns[p]);
    }
    f.Place(pawns[3], MatchFixture::RouteLength - 2);
    f.Walk(pawns[3], 1);
    // Stops at the first rank or after 2 s; a finish that gives no rank shows up in the caller's
    // checks.
    f.RunUntil([&] { return !f.manager->ranks.empty(); }, 2);
}

struct FinishCase {
    const char* name;
    // Seat (position among four) that finishes, the turn counter before, and who plays next.
    int finisher;
    int index;
    int next;
};

class HandOverAfterFinishTest : public ::testing::TestWithParam<FinishCase> {};

TEST_P(HandOverAfterFinishTest, GoesToTheSeatThatFollowedTheFinisher) {
    const FinishCase& c = GetParam();
    MatchFixture f;
    std::vector<Player*> seats;
    for (PlayersColors colour :
         {PlayersColors::Red, PlayersColors::Green, PlayersColors::Blue, PlayersColors::Yellow}) {
        seats.push_back(f.AddSeat(colour));
    }
    f.Start();
    // Set by hand in place of played rounds; its remainder by four must be the finisher's
    // position.
    f.manager->match.index = c.index;
    Finish(f, seats[c.finisher]);

    // With the finisher gone the later seats move up one: after seat 1 of four leaves, the old
    // seat 2 is found at position 1.
    EXPECT_EQ(f.manager->players.size(), 3u);
    EXPECT_EQ(f.manager->numberOfPlayers, 3);
    EXPECT_EQ(Seats(f.manager->ranks), std::vector<Player*>{seats[c.finisher]});
    EXPECT_EQ(seats[c.finisher]->rankIcon->sprite, f.manager->ranksIcons[0]);
    EXPECT_TRUE(seats[c.finisher]->rankIcon->Owner()->ActiveSelf());
    EXPECT_EQ(f.Requests(seats[c.finisher]->player_name, "Win"), 1);
    EXPECT_EQ(f.manager->current_player.Get(), seats[c.next]) << "the hand-over follows the rank";
    EXPECT_FALSE(f.manager->gameOver);
}

// 4 * 7 + 1 = 29 and 29 % 4 = 1: seat 1 again after seven full rounds, so the next is seat 2 as in
// the first case.
INSTANTIATE_TEST_SUITE_P(Table, HandOverAfterFinishTest,
                         ::testing::Values(FinishCase{"SecondSeat", 1, 1, 2},
                                           FinishCase{"LastSeatWrapsToFirst", 3, 3, 0},
                                           FinishCase{"FirstSeat", 0, 0, 1},
                                           FinishCase{"AfterManyRounds", 1, 4 * 7 + 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HandOver, TheCounterKeepsGrowingAndTheSeatIsFoundModuloTheSeatsRacing) {
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red);
    Player* green = f.AddSeat(PlayersColors::Green);
    Player* blue = f.AddSeat(PlayersColors::Blue);
    f.Start();
    std::vector<Player*> order;
    for (int i = 0; i < 7; ++i) {
        f.manager->NextPlayer();
        order.push_back(f.manager->current_player.Get());
    }
    EXPECT_EQ(order, (std::vector<Player*>{green, blue, red, green, blue, red, green}));
    // Not wrapped at three seats: 7 % 3 = 1, which is Green, the last seat in the order above.
    EXPECT_EQ(f.manager->index, 7);
    EXPECT_TRUE(green->turn_indicator->ActiveSelf());
    EXPECT_FALSE(red->turn_indicator->ActiveSelf());
    EXPECT_FALSE(blue->turn_indicator->ActiveSelf());
}

TEST(HandOver, OnlyTheSeatWhoseTurnItIsCanHaveItsTrackPawnsTapped) {
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red);
    Player* green = f.AddSeat(PlayersColors::Green);
    f.Start();
    f.Place(red->deadPawns[0], 10);
    f.Place(green->deadPawns[0], 10);
    auto tappable = [](Pawn* p) { return p->Owner()->GetComponent<BoxCollider2D>()->enabled; };
    f.manager->NextPlayer();
    EXPECT_FALSE(tappable(red->alivePawns[0]));
    EXPECT_TRUE(tappable(green->alivePawns[0]));
    EXPECT_TRUE(tappable(red->deadPawns[0])) << "pawns in the base keep their taps";
}

TEST(HandOver, TurnCallWaitsForTheLastVoiceLineAndTheComputerRollsAfterOneSecond) {
    MatchFixture f;
    f.AddSeat(PlayersColors::Red);
    Player* green = f.AddSeat(PlayersColors::Green, true);
    f.Start();
    f.audio->waitTime = 1.5f;
    f.manager->NextPlayer();
    const double roll = f.RunUntil([&] { return f.Requests("general", "Roll") > 0; }, 3);
    EXPECT_EQ(f.Requests(green->player_name, "Turn"), 0) << "the voice line is still playing";
    // Counts from where the first wait stopped, so the two add up: the roll at 1.0 s, then about
    // 0.5 s more to the call at 1.5 s.
    const double turn = f.RunUntil([&] { return f.Requests("general", "Turn") > 0; }, 3);
    EXPECT_NEAR(roll, 1.0, 1.5 / 60);
    EXPECT_NEAR(roll + turn, 1.5, 1.5 / 60) << "the roll's reset does not move the turn call";
    EXPECT_EQ(f.Requests(green->player_name, "Turn"), 1);
}

TEST(HandOver, WithNoVoiceLinePendingTheTurnIsCalledAtOnce) {
    MatchFixture f;
    f.AddSeat(PlayersColors::Red);
    Player* green = f.AddSeat(PlayersColors::Green);
    green->notMute = false;
    f.Start();
    f.manager->NextPlayer();
    f.headless.Frames(1);
    EXPECT_EQ(f.RequestKeys(), (std::vector<std::string>{"plumco/Turn", "general/Turn"}));
    // The seat's own line comes first and the shared sound second, both within one frame as no
    // wait is pending.
    EXPECT_FALSE(f.requests[0].flag) << "a muted seat's line is requested silenced";
    EXPECT_TRUE(f.requests[1].flag);
    EXPECT_EQ(f.audio->waitTime, 0);
}

TEST(MatchEnd, TwoSeatsEndWhenTheFirstFinishes) {
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red, false, 1);
    Player* green = f.AddSeat(PlayersColors::Green, true);
    f.Start();
    bool reported = false;
    f.manager->onMatchOver = [&] { reported = true; };
    // Two hand-overs leave turn calls pending behind a long voice line; the match ends first.
    f.audio->waitTime = 1.5f;
    f.manager->NextPlayer();
    // Two steps among two seats bring the turn back to Red, whose pawn walks next.
    f.manager->NextPlayer();
    // Red's single pawn goes from 55 to 56, so one hop finishes the seat and with it the match.
    f.Place(red->deadPawns[0], 55);
    f.Walk(red->alivePawns[0], 1);
    f.headless.Seconds(3);

    EXPECT_TRUE(f.manager->gameOver);
    EXPECT_TRUE(reported);
    // Green is ranked second without finishing, as the one seat left.
    EXPECT_EQ(Seats(f.manager->ranks), (std::vector<Player*>{red, green}));
    EXPECT_TRUE(f.manager->players.empty());
    EXPECT_EQ(f.manager->numberOfPlayers + f.manager->numberOfAI, 0);
    EXPECT_EQ(red->rankIcon->sprite, f.manager->ranksIcons[0]);
    EXPECT_EQ(green->rankIcon->sprite, f.manager->ranksIcons[1]);
    EXPECT_EQ(f.Requests("tovrine", "Win"), 1);
    EXPECT_EQ(f.Requests("plumco", "Win"), 0) << "the last place gets no voice line";
    EXPECT_EQ(f.Requests("tovrine", "Haj"), 0) << "no other pawn of the seat was on the board";
    EXPECT_EQ(f.Requests("general", "Haj"), 1);
    EXPECT_EQ(f.Requests("general", "Turn"), 0) << "no further turn starts";
    EXPECT_EQ(f.Requests("general", "Roll"), 0);
    EXPECT_FALSE(f.pause->ActiveSelf());
    EXPECT_TRUE(f.resultsPanel->ActiveSelf());
    EXPECT_EQ(f.rankSlots[0]->Child(1)->GetComponent<TextLabel>()->text, "Tovrine");
    EXPECT_EQ(f.rankSlots[1]->Child(1)->GetComponent<TextLabel>()->text, "Plumco");
    EXPECT_EQ(f.rankSlots[0]->Child(0)->GetComponent<ImageWidget>()->sprite,
              f.manager->allCharacters[0]);
    EXPECT_EQ(f.rankSlots[2]->Child(0)->GetComponent<ImageWidget>()->sprite, nullptr);
    EXPECT_NEAR(f.manager->MatchSeconds(), f.manager->matchEndTime - f.manager->matchStartTime,
                1e-9);
    EXPECT_EQ(red->FinishedPawns(), 1);

    // Nothing on the board reacts to a tap any more.
    f.requests.clear();
    // Opens a turn by hand, so that a closed allowRoll cannot be what keeps the dice silent.
    f.manager->current_player = green->HandleAs<Player>();
    f.manager->allowRoll = true;
    f.Tap(green->GetDice()->Owner());
    f.Tap(red->GetDice()->Owner());
    f.headless.Seconds(1);
    EXPECT_TRUE(f.requests.empty());
}

TEST(Seats, ASeatOutOfPlayLeavesTheMatchWithABlankPortrait) {
    MatchFixture f;
    f.AddSeat(PlayersColors::Red);
    Player* green = f.AddSeat(PlayersColors::Green);
    f.AddSeat(PlayersColors::Blue);
    f.Start();
    // Copied first: RemovePlayer empties deadPawns, and the pawns themselves are still needed to
    // see that they are hidden.
    std::vector<Pawn*> pawns = green->deadPawns;
    green->RemovePlayer();
    EXPECT_EQ(f.manager->players.size(), 2u);
    EXPECT_TRUE(green->deadPawns.empty());
    EXPECT_EQ(green->image->sprite, f.manager->blank);
    for (Pawn* p : pawns) {
        EXPECT_FALSE(p->Owner()->ActiveSelf());
    }
    EXPECT_EQ(green->FinishedPawns(), 0);
}

TEST(Seats, ASecondMatchManagerRemovesItselfAndTheFirstKeepsItsFields) {
    MatchFixture f;
    f.AddSeat(PlayersColors::Red);
    f.Start();
    f.manager->index = 5;
    Object* second = f.engine.ActiveScene().CreateObject("GameManger copy");
    second->AddComponent<GameManger>();
    // A handle rather than the pointer, since the object is gone after the next frame and the
    // handle then tests false.
    Handle<Object> copy = second->GetHandle();
    f.headless.Frames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(GameManger::instance.Get(), f.manager);
    EXPECT_EQ(f.manager->index, 5);
}

}  // namespace
