#include <gtest/gtest.h>

#include "match/Dice.h"
#include "platform/engine/BoxCollider2D.h"
#include "tests/flow/MenuStandIn.h"

namespace {

// The seats list needs four entries, since it is read by board seat number, while seated has one
// entry for each seat in play. With only the first and third seats on, seated is {0, 2}.
struct PairingCase {
    const char* name;
    std::vector<MenuSeat> seats;
    // Board seat (seating order) that each seat in play sits on, in turn order.
    std::vector<std::size_t> seated;
};

// The menu's choices reach the seats they belong to whatever seats are off before them: the
// positions of the later seats move down as seats are taken out.
class SeatPairing : public ::testing::TestWithParam<PairingCase> {};

TEST_P(SeatPairing, EachChoiceReachesItsOwnSeat) {
    MenuFlow flow;
    flow.Choose(GetParam().seats);
    flow.Start();
    GameManger& manager = flow.Manager();
    // Two views of the same players: board holds the four seats in seating order, playing only
    // those in the match. In FirstSeatOff, playing[0] has to be board[1] and carry the second
    // choice.
    const std::vector<Player*> board = flow.BoardSeats();
    const std::vector<Player*> playing = Seats(manager.players);
    // An ASSERT, because the loop below reads seated at each turn position and would run past its
    // end if too many seats were playing.
    ASSERT_EQ(playing.size(), GetParam().seated.size());
    for (std::size_t p = 0; p < playing.size(); ++p) {
        const std::size_t seat = GetParam().seated[p];
        const MenuSeat& choice = GetParam().seats[seat];
        EXPECT_EQ(playing[p], board[seat]) << "turn position " << p;
        EXPECT_EQ(playing[p]->player_name, choice.character);
        EXPECT_EQ(playing[p]->image->sprite->name, choice.character);
        EXPECT_EQ(playing[p]->isAi, choice.ai);
        auto* tapArea = playing[p]->GetDice()->Owner()->GetComponent<BoxCollider2D>();
        EXPECT_EQ(tapArea->enabled, !choice.ai) << "a computer seat's die takes no taps";
    }
    // A seat that is off stays on the board, but with the blank portrait and no pawns waiting to
    // enter.
    for (std::size_t seat = 0; seat < board.size(); ++seat) {
        if (!GetParam().seats[seat].on) {
            EXPECT_EQ(board[seat]->image->sprite, manager.blank) << "seat " << seat << " is off";
            EXPECT_TRUE(board[seat]->deadPawns.empty());
        }
    }
    EXPECT_EQ(manager.current_player.Get(), playing.front()) << "the first seat in play begins";
    EXPECT_TRUE(playing.front()->turn_indicator->ActiveSelf());
    EXPECT_EQ(manager.playersInfo.size(), 4u);
    EXPECT_TRUE(manager.ranks.empty());
    EXPECT_EQ(manager.gameOverMenu->name, "ResultsPanel");
}

// The lambda turns each case's name into part of the test's name, so names must be unique and made
// of letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Choices, SeatPairing,
    ::testing::Values(
        PairingCase{
            "SeatsOneAndThreeOff", {Human("tovrine"), Off(), Computer("vessaly"), Off()}, {0, 2}},
        PairingCase{"FirstSeatOff",
                    {Off(), Computer("plumco"), Human("brixel"), Human("quellop")},
                    {1, 2, 3}},
        PairingCase{"AllFourMixed",
                    {Computer("gorrant"), Human("dunsorel"), Computer("tovrine"), Human("plumco")},
                    {0, 1, 2, 3}},
        PairingCase{"LastTwoOnly", {Off(), Off(), Human("vessaly"), Computer("brixel")}, {2, 3}}),
    [](const ::testing::TestParamInfo<PairingCase>& info) { return std::string(info.param.name); });

TEST(MatchStart, TheBoardShowsTheBoardChosenInTheMenu) {
    MenuFlow flow;
    // Boards count from 0, so 2 picks the third one, and only that board object may be active.
    flow.Choose({Human("tovrine"), Human("plumco"), Off(), Off()}, 2);
    flow.Start();
    Object* board = flow.GetEngine().FindWithTag("board");
    EXPECT_EQ(board->GetComponent<SpriteRenderer>()->sprite->name, "night");
    ASSERT_EQ(EndMenu::instance->AllBoards.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(EndMenu::instance->AllBoards[k]->ActiveSelf(), k == 2) << "board object " << k;
    }
}

TEST(MatchStart, AComputerFirstSeatRollsOnItsOwn) {
    MenuFlow flow;
    flow.Choose({Computer("tovrine"), Human("plumco"), Off(), Off()});
    flow.Start();
    Player* first = flow.Manager().current_player.Get();
    ASSERT_TRUE(first && first->isAi);
    // Two seconds are enough for a computer seat to roll with no tap from anyone.
    EXPECT_TRUE(flow.PlayUntil([&] { return first->stats.rolls > 0; }, 2.0))
        << "the computer seat never rolled";
}

TEST(MatchStart, AHumanFirstSeatWaitsForItsTapAndComputerDiceIgnoreTaps) {
    MenuFlow flow;
    flow.Choose({Human("tovrine"), Computer("plumco"), Off(), Off()});
    flow.Start();
    GameManger& manager = flow.Manager();
    Player* human = manager.players[0].Get();
    Player* computer = manager.players[1].Get();
    // Longer than the two seconds in which a computer seat is expected to roll, so a human seat
    // that rolled by itself would show up here.
    flow.host.Seconds(3);
    EXPECT_EQ(human->stats.rolls, 0) << "no roll without a tap";
    EXPECT_TRUE(manager.allowRoll);
    // The tap is refused outright, and the second that follows shows that it was not stored up for
    // later either.
    EXPECT_FALSE(flow.GetEngine().GetInput().TapObject(*computer->GetDice()->Owner()));
    flow.host.Seconds(1);
    EXPECT_EQ(computer->stats.rolls, 0);
    ASSERT_TRUE(flow.GetEngine().GetInput().TapObject(*human->GetDice()->Owner()));
    EXPECT_TRUE(flow.PlayUntil([&] { return human->stats.rolls == 1; }, 2.0));
}

}  // namespace

namespace {

TEST(MatchStart, ASecondStartWhileTheBoardLoadsIsIgnored) {
    MenuFlow flow;
    flow.Choose({Computer("tovrine"), Computer("plumco"), Off(), Off()});
    // Both calls go straight to the manager with no frame between them, so the second arrives
    // while the first load is pending. Start would wait for the board in between.
    flow.Manager().StartGame();
    flow.Manager().StartGame();
    flow.ExpectMatchReady();
    const Object* board = flow.Named("Board");
    // Gives a second load, had one been queued, the time to replace the board.
    flow.host.Frames(5);
    EXPECT_EQ(flow.Named("Board"), board) << "the board was loaded twice";
    EXPECT_EQ(flow.Manager().players.size(), 2u);
}

// The game's own main menu leaves the back key alone.
TEST(MatchStart, TheBackKeyDoesNothingInTheMainMenu) {
    HeadlessEngine host;
    std::string error;
    ASSERT_TRUE(RegisterScenes(host.engine, {}, &error)) << error;
    host.engine.LoadScene(GameManger::mainMenuScene);
    host.Frames(2);
    for (int press = 0; press < 2; ++press) {
        host.engine.GetInput().SetKeyHeld(Key::Back, true);
        host.engine.GetInput().SetKeyHeld(Key::Back, false);
        host.Frames(2);
    }
    // The three checks cover what a back press might do here: leave the scene, stop the time or
    // quit the game.
    EXPECT_EQ(host.engine.ActiveScene().Name(), GameManger::mainMenuScene);
    EXPECT_EQ(host.engine.GetTime().timeScale, 1);
    EXPECT_FALSE(host.engine.QuitRequested());
}

}  // namespace
