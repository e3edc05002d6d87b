#include <gtest/gtest.h>

#include <set>
#include <string>

#include "menus/EndMenu.h"
#include "scenes/ManagerObjects.h"
#include "scenes/board/BoardSceneStart.h"
#include "scenes/demo/EngineDemoScene.h"
#include "tests/board/BoardMatch.h"

namespace {

const char* const FourComputers = "ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant";

// The moment the first board is left for another scene.
struct LeaveCase {
    const char* name;
    std::function<bool(const GameManger&)> now;
};

// The board is opened, left for another scene in the middle of its match, and opened again;
// the kept match manager must not reach into the first board (the sanitizers watch), and the
// second board's match must play to its end with the second board's seats.
class SecondEntry : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(SecondEntry, TheSecondBoardPlaysToItsEndWithItsOwnSeats) {
    BoardMatch match(FourComputers, 7);
    ASSERT_TRUE(match.registered);
    GameManger& manager = match.Manager();
    const double until = match.Now() + 600;
    while (!GetParam().now(manager) && !manager.gameOver && match.Now() < until) {
        match.host.Frames(1);
    }
    ASSERT_TRUE(GetParam().now(manager)) << "the first match never reached the moment";
    ASSERT_FALSE(manager.gameOver);

    match.GetEngine().LoadScene(EngineDemoScene::sceneName);
    match.host.Seconds(2);
    ASSERT_EQ(GameManger::instance.Get(), &manager) << "the match manager is kept";
    EXPECT_FALSE(manager.current_player) << "the first board's seats have gone";
    for (const Handle<Player>& seat : manager.players) {
        EXPECT_FALSE(seat);
    }

    // Opened again, the board finds the manager and waits for a match to be handed to it, as
    // the menus will; its squares' delayed steps run meanwhile, with only gone seats in the
    // manager. Then the command line's seats are handed over the same way.
    match.GetEngine().LoadScene("BoardScene");
    match.host.Frames(1);
    match.host.Seconds(1);
    std::string error;
    auto data = ManagerObjects::Load(LUDO_ASSETS_DIR, &error);
    ASSERT_TRUE(data) << error;
    auto* start =
        match.GetEngine().ActiveScene().CreateObject("MatchStart")->AddComponent<BoardSceneStart>();
    for (const char* key : {"tovrine", "plumco", "vessaly", "gorrant"}) {
        start->seats.push_back({SeatKind::Computer, key});
    }
    start->data = data;
    match.host.Seconds(4);  // through the first board's delayed calls that are still pending

    ASSERT_TRUE(EndMenu::instance);
    const std::vector<Player*> seats = EndMenu::instance->players;
    ASSERT_EQ(manager.players.size(), 4u);
    ASSERT_TRUE(match.PlayToEnd(1200)) << "the second match did not end";
    const std::vector<Player*> ranked = Seats(manager.ranks);
    ASSERT_EQ(ranked.size(), 4u);
    EXPECT_EQ(std::set<Player*>(ranked.begin(), ranked.end()),
              std::set<Player*>(seats.begin(), seats.end()));
}

INSTANTIATE_TEST_SUITE_P(
    LeftMidMatch, SecondEntry,
    ::testing::Values(LeaveCase{"ComputerRolling",
                                [](const GameManger& m) {
                                    const Player* seat = m.current_player.Get();
                                    return seat && seat->isAi && !m.allowRoll;
                                }},
                      LeaveCase{"CapturedPawnWalkingHome",
                                [](const GameManger& m) { return m.returnsInProgress > 0; }}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace
