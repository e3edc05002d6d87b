/*
 * Races two tokens along a row of waypoints and checks where they stop, whose move indicator shows
 * and who wins. A move needs GameControl::diceSideThrown set first and MovePlayer called after it;
 * frames then carry the token along, and the tests either step those frames themselves or leave
 * the whole turn to race.Throw. The dice value, start waypoints and gameOver belong to GameControl
 * and not to one race, so each test builds a new RaceFixture before it touches them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/extras/RaceFixture.h"

namespace {

TEST(Race, StartsWithPlayerOneToMoveBothTokensStoppedAndNoWinner) {
    RaceFixture race;
    EXPECT_TRUE(race.Shown("Player1MoveText"));
    EXPECT_FALSE(race.Shown("Player2MoveText"));
    EXPECT_FALSE(race.Shown("WhoWinsText"));
    EXPECT_FALSE(GameControl::AnyTokenWalking());
    EXPECT_TRUE(race.OnWaypoint(1, 0));
    EXPECT_TRUE(race.OnWaypoint(2, 0));
}

TEST(Race, AThrowOfFourWalksWaypointsOneToFourAndStopsOnFour) {
    RaceFixture race;
    GameControl::diceSideThrown = 4;
    GameControl::MovePlayer(1);
    std::vector<int> reached;
    // Stepping one frame at a time catches each waypoint the token touches. A waypoint seen on
    // several frames in a row is noted once, and the list opens with 0 because the token is still
    // there after the first frame.
    while (GameControl::AnyTokenWalking()) {
        race.h.Frames(1);
        for (int w = 0; w < 10; ++w) {
            if (race.OnWaypoint(1, w) && (reached.empty() || reached.back() != w)) {
                reached.push_back(w);
            }
        }
        // The frame limit turns a token that never stops into a failure instead of an endless
        // loop.
        ASSERT_LT(race.h.engine.GetTime().frameCount, 1000u);
    }
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(race.OnWaypoint(1, 4));
    // The stop becomes the start of the next move: 0 + 4 = 4 here, so the later throw of 2 ends on
    // 6.
    EXPECT_EQ(GameControl::player1StartWaypoint, 4);
    EXPECT_FALSE(race.Shown("Player1MoveText"));
    EXPECT_TRUE(race.Shown("Player2MoveText"));
    EXPECT_TRUE(race.OnWaypoint(2, 0));

    race.Throw(2, 3);
    EXPECT_TRUE(race.OnWaypoint(2, 3));
    EXPECT_EQ(GameControl::player2StartWaypoint, 3);
    EXPECT_TRUE(race.Shown("Player1MoveText"));
    EXPECT_FALSE(race.Shown("Player2MoveText"));
    race.Throw(1, 2);
    EXPECT_TRUE(race.OnWaypoint(1, 6));
}

// A throw past the end stops on the last waypoint and wins. Player 1's indicators stay as they
// are; player 2's win hides both.
TEST(Race, AThrowPastTheEndStopsOnTheLastWaypointAndWins) {
    struct Case {
        int player;
        const char* text;
        bool player1Shown, player2Shown;
    };
    for (const Case& c :
         {Case{1, "Player 1 Wins", true, false}, Case{2, "Player 2 Wins", false, false}}) {
        // From 7 a throw of 5 would reach 12, but the last waypoint is 9.
        RaceFixture race(RaceSetup{.start1 = 7, .start2 = 7});
        // Player 2 needs the turn first, so player 1 takes a short move from 7 to 8, which does
        // not win.
        if (c.player == 2) {
            race.Throw(1, 1);
            ASSERT_TRUE(race.Shown("Player2MoveText"));
        }
        race.Throw(c.player, 5);
        EXPECT_TRUE(race.OnWaypoint(c.player, 9)) << c.text;
        // A resting token's waypointIndex is one more than the waypoint it stands on, hence 10 on
        // waypoint 9.
        EXPECT_EQ(race.Token(c.player).waypointIndex, 10) << c.text;
        EXPECT_TRUE(GameControl::gameOver) << c.text;
        EXPECT_TRUE(race.Shown("WhoWinsText")) << c.text;
        EXPECT_EQ(race.WinText(), c.text);
        race.h.Frames(30);
        EXPECT_EQ(race.Shown("Player1MoveText"), c.player1Shown) << c.text;
        EXPECT_EQ(race.Shown("Player2MoveText"), c.player2Shown) << c.text;
        EXPECT_TRUE(race.OnWaypoint(c.player, 9)) << c.text;
    }
}

TEST(Race, AThrowThatEndsOnTheLastWaypointWinsAndPassesTheIndicator) {
    // 7 + 2 lands on 9 exactly. The move counts as completed as well as won, so the indicator
    // changes sides, unlike after a throw past the end.
    RaceFixture race(RaceSetup{.start1 = 7});
    race.Throw(1, 2);
    EXPECT_TRUE(race.OnWaypoint(1, 9));
    EXPECT_EQ(race.WinText(), "Player 1 Wins");
    EXPECT_FALSE(race.Shown("Player1MoveText"));
    EXPECT_TRUE(race.Shown("Player2MoveText"));
}

TEST(Race, BothTokensFinishingInOneFrameReadPlayerTwoWins) {
    RaceFixture race(RaceSetup{.start1 = 8, .start2 = 8});
    // One dice value serves both moves. Both tokens start on 8 with one step left and set off with
    // no frame between them, so they arrive together.
    GameControl::diceSideThrown = 3;
    GameControl::MovePlayer(1);
    GameControl::MovePlayer(2);
    while (!GameControl::gameOver) {
        race.h.Frames(1);
        ASSERT_LT(race.h.engine.GetTime().frameCount, 1000u);
    }
    EXPECT_EQ(race.Token(1).waypointIndex, 10);
    EXPECT_EQ(race.Token(2).waypointIndex, 10);
    EXPECT_EQ(race.WinText(), "Player 2 Wins");
    race.h.Frames(5);
    EXPECT_EQ(race.WinText(), "Player 2 Wins");
}

TEST(Race, MovePlayerOfNoPlayerDoesNothing) {
    RaceFixture race;
    GameControl::diceSideThrown = 4;
    // The frames after each call give a token wrongly set walking the time to leave waypoint 0.
    for (int player : {3, 0, -1}) {
        GameControl::MovePlayer(player);
        race.h.Frames(30);
        EXPECT_FALSE(GameControl::AnyTokenWalking()) << player;
    }
    EXPECT_TRUE(race.OnWaypoint(1, 0));
    EXPECT_TRUE(race.OnWaypoint(2, 0));
    EXPECT_TRUE(race.Shown("Player1MoveText"));
    EXPECT_FALSE(race.Shown("Player2MoveText"));
}

TEST(Race, ASecondRaceAfterAWinStartsClean) {
    RaceFixture race;
    // Player 1 goes 0 to 6, and the second 6 would reach 12, past waypoint 9. The two ASSERTs
    // confirm that a win and a dice value are left over; without them the checks after Load would
    // prove nothing.
    race.Throw(1, 6);
    race.Throw(2, 1);
    race.Throw(1, 6);
    ASSERT_TRUE(GameControl::gameOver);
    ASSERT_EQ(GameControl::diceSideThrown, 6);

    race.Load();
    EXPECT_FALSE(GameControl::gameOver);
    EXPECT_EQ(GameControl::diceSideThrown, 0);
    EXPECT_EQ(GameControl::player1StartWaypoint, 0);
    EXPECT_EQ(GameControl::player2StartWaypoint, 0);
    EXPECT_FALSE(race.Shown("WhoWinsText"));
    EXPECT_TRUE(race.Shown("Player1MoveText"));
    EXPECT_FALSE(race.Shown("Player2MoveText"));
    race.Throw(1, 2);
    EXPECT_TRUE(race.OnWaypoint(1, 2));
    EXPECT_EQ(GameControl::player1StartWaypoint, 2);
    EXPECT_FALSE(GameControl::gameOver);
}

TEST(Race, MovesCountFromTheWaypointATokenStartsOn) {
    RaceFixture race(RaceSetup{.start1 = 3, .start2 = 5});
    EXPECT_EQ(GameControl::player1StartWaypoint, 3);
    EXPECT_EQ(GameControl::player2StartWaypoint, 5);
    EXPECT_TRUE(race.OnWaypoint(1, 3));
    EXPECT_TRUE(race.Shown("Player1MoveText"));
    race.Throw(1, 2);
    EXPECT_TRUE(race.OnWaypoint(1, 5));
    race.Throw(2, 1);
    EXPECT_TRUE(race.OnWaypoint(2, 6));
}

// Whichever of the control and the tokens the scene makes first, and at any speed, a stopped
// token rests exactly on its waypoint from the frame it stops on.
TEST(Race, AStoppedTokenRestsExactlyOnItsWaypoint) {
    // The throws alternate between players: player 1 gets 3 + 1 + 2 + 6 = 12 and player 2 gets 5 +
    // 6 + 4 + 1 = 16, so neither comes near the end of the 30 waypoints.
    const int throws[] = {3, 5, 1, 6, 2, 4, 6, 1};
    for (bool controlFirst : {false, true}) {
        for (float speed : {1.f, 7.f, 59.f, 600.f}) {
            RaceFixture race(
                RaceSetup{.waypoints = 30, .speed = speed, .controlFirst = controlFirst});
            int player = 1;
            for (int value : throws) {
                GameControl::diceSideThrown = value;
                GameControl::MovePlayer(player);
                // Read before any frame runs, because the start waypoint moves on to the stop when
                // the walk ends.
                const int start = player == 1 ? GameControl::player1StartWaypoint
                                              : GameControl::player2StartWaypoint;
                int frames = 0;
                // Waiting on this token's own flag puts the check on the very frame it stops; the
                // three frames further down then show that it stays put.
                while (race.Token(player).moveAllowed) {
                    race.h.Frames(1);
                    ASSERT_LT(++frames, 5000);
                }
                const int stop = start + value;
                EXPECT_TRUE(race.OnWaypoint(player, stop))
                    << "control first " << controlFirst << ", speed " << speed << ", throw "
                    << value << " from " << start;
                EXPECT_EQ(race.Token(player).waypointIndex, stop + 1);
                race.h.Frames(3);
                EXPECT_TRUE(race.OnWaypoint(player, stop));
                player = 3 - player;
            }
        }
    }
}

}  // namespace
