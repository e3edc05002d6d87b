#include <gtest/gtest.h>

#include "tests/flow/MenuStandIn.h"

namespace {

struct RestartCase {
    const char* name;
    // When to restart the first match.
    bool (*now)(const GameManger&);
};

// A match restarted from the results panel, or after one seat has finished, starts again with
// the seats, characters, kinds and board of the first, with the counts of the seats chosen and
// the first seat in play to move.
class RestartAfterFinish : public ::testing::TestWithParam<RestartCase> {};

TEST_P(RestartAfterFinish, StartsTheSameSeatsAgainFromTheFirst) {
    MenuFlow flow(5);
    const std::vector<MenuSeat> chosen = {Computer("tovrine"), Off(), Computer("vessaly"),
                                          Computer("gorrant")};
    flow.Choose(chosen, 1);
    flow.Start();
    GameManger& manager = flow.Manager();
    ASSERT_TRUE(flow.PlayUntil([&] { return GetParam().now(manager); }, 1500));
    // Object ids, never reused: the allocator may hand a freed seat's address to a new one.
    std::vector<std::uint64_t> before;
    for (Player* seat : Seats(manager.players)) {
        before.push_back(seat->Owner()->Id());
    }

    EndMenu::instance->Restart();
    EXPECT_TRUE(manager.isRestart);
    EXPECT_EQ(manager.index, 0);
    EXPECT_EQ(manager.numberOfAI, 3) << "the counts are back to the seats chosen";
    EXPECT_EQ(manager.numberOfPlayers, 0);
    flow.ExpectMatchReady();

    const std::vector<Player*> board = flow.BoardSeats();
    const std::vector<Player*> playing = Seats(manager.players);
    ASSERT_EQ(playing.size(), 3u);
    const std::size_t seated[] = {0, 2, 3};
    for (std::size_t p = 0; p < playing.size(); ++p) {
        const MenuSeat& choice = chosen[seated[p]];
        EXPECT_EQ(playing[p], board[seated[p]]);
        EXPECT_EQ(playing[p]->player_name, choice.character);
        EXPECT_EQ(playing[p]->image->sprite->name, choice.character);
        EXPECT_TRUE(playing[p]->isAi);
        EXPECT_EQ(playing[p]->deadPawns.size(), 4u) << "every pawn starts in base";
        EXPECT_EQ(std::find(before.begin(), before.end(), playing[p]->Owner()->Id()), before.end())
            << "a fresh board";
    }
    EXPECT_EQ(manager.current_player.Get(), playing.front());
    EXPECT_EQ(manager.index, 0);
    EXPECT_TRUE(manager.ranks.empty());
    EXPECT_FALSE(manager.gameOver);
    EXPECT_EQ(manager.numberOfAI, 3);
    EXPECT_EQ(flow.GetEngine().FindWithTag("board")->GetComponent<SpriteRenderer>()->sprite->name,
              "wood");
    EXPECT_TRUE(EndMenu::instance->AllBoards[1]->ActiveSelf());
    EXPECT_FALSE(EndMenu::instance->AllBoards[0]->ActiveSelf());

    // The second match plays to its end on the counts restored.
    ASSERT_TRUE(flow.PlayUntil([&] { return manager.gameOver; }, 1500));
    EXPECT_EQ(manager.ranks.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, RestartAfterFinish,
    ::testing::Values(RestartCase{"OneSeatFinished",
                                  [](const GameManger& m) { return m.ranks.size() == 1; }},
                      RestartCase{"MatchOver", [](const GameManger& m) { return m.gameOver; }}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

struct LeaveCase {
    const char* name;
    // The moment of the first match at which it is left.
    bool (*now)(const GameManger&, const Player* handedOverTo);
    // Restart (true) or go back to the menu and start again (false).
    bool restart;
};

bool HandedOverToComputer(const GameManger&, const Player* to) {
    return to && to->isAi;
}
bool ComputerRolling(const GameManger& m, const Player*) {
    return m.current_player && m.current_player->isAi && !m.allowRoll && m.returnsInProgress == 0;
}
bool WalkingHome(const GameManger& m, const Player*) {
    return m.returnsInProgress > 0;
}

// Whatever the first board still had pending when it was left (a computer's roll, the turn
// call, a captured pawn's walk home) never acts on the next match: its human first seat waits
// untouched for its tap.
class LeaveWithPending : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveWithPending, NothingOfTheOldBoardActsOnTheNextMatch) {
    MenuFlow flow(3);
    const std::vector<MenuSeat> chosen = {Human("tovrine"), Computer("plumco"), Computer("vessaly"),
                                          Computer("gorrant")};
    flow.Choose(chosen);
    flow.Start();
    GameManger& manager = flow.Manager();
    const Player* last = manager.current_player.Get();
    const Player* handedOverTo = nullptr;
    ASSERT_TRUE(flow.PlayUntil(
        [&] {
            flow.DriveHumans();
            const Player* now = manager.current_player.Get();
            handedOverTo = now != last ? now : nullptr;
            last = now;
            return GetParam().now(manager, handedOverTo);
        },
        900))
        << "the first match never reached the moment";

    if (GetParam().restart) {
        EndMenu::instance->Restart();
    } else {
        EndMenu::instance->BackToMain();
        flow.host.Frames(2);
        flow.Choose(chosen);
        manager.StartGame();
    }
    flow.ExpectMatchReady();
    std::vector<SoundRequest> heard;
    AudioManager::instance->onRequest = [&](const SoundRequest& r) { heard.push_back(r); };
    Player* first = manager.current_player.Get();
    ASSERT_FALSE(first->isAi);
    flow.host.Seconds(6);

    EXPECT_EQ(manager.current_player.Get(), first);
    EXPECT_EQ(manager.index, 0);
    EXPECT_TRUE(manager.allowRoll);
    EXPECT_EQ(manager.returnsInProgress, 0);
    for (const Player* seat : Seats(manager.players)) {
        EXPECT_EQ(seat->stats.rolls, 0) << ColorName(seat->player_color) << " rolled";
    }
    for (const SoundRequest& r : heard) {
        EXPECT_NE(r.key, "Turn") << "a turn was called";
        EXPECT_NE(r.key, "Roll") << "a die rolled";
    }
    AudioManager::instance->onRequest = {};
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LeaveWithPending,
    ::testing::Values(LeaveCase{"RestartRightAfterHandOver", HandedOverToComputer, true},
                      LeaveCase{"RestartWhileComputerRolls", ComputerRolling, true},
                      LeaveCase{"RestartWhileWalkingHome", WalkingHome, true},
                      LeaveCase{"ReturnRightAfterHandOver", HandedOverToComputer, false},
                      LeaveCase{"ReturnWhileComputerRolls", ComputerRolling, false},
                      LeaveCase{"ReturnWhileWalkingHome", WalkingHome, false}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace
