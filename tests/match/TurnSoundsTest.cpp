/*
 * Plays one human turn by taps, once heard and once muted, and checks the full order of sound
 * requests. The die is fixed first, the pawn walks 10 + 3 = 13 onto a safe square, and its voice
 * line leaves a wait on the audio that the next turn call must sit out and then clear. Muting
 * silences the line through the request's flag; the request is still made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/match/MatchFixture.h"

namespace {

class TurnSoundsTest : public ::testing::TestWithParam<bool> {};

// A human turn by taps alone: the die, then a marked pawn that lands on a safe square. The
// seat's "Safe" line (1.5 s) holds the next seat's turn call back; a muted seat's does not.
TEST_P(TurnSoundsTest, AHumanTurnByTapsAndTheTurnCallWaitsForTheLastVoiceLine) {
    const bool muted = GetParam();
    MatchFixture f;
    Player* red = f.AddSeat(PlayersColors::Red);
    Player* green = f.AddSeat(PlayersColors::Green);
    red->notMute = !muted;
    f.Start();
    f.Place(red->deadPawns[0], 10);
    f.Place(red->deadPawns[0], 30);
    Pawn* pawn = red->alivePawns[0];
    f.SetSafe(pawn->PointAt(13), true);

    f.manager->isDebuging = true;
    // With isDebuging on, the held key decides the roll, so it is held until the die has settled
    // and then let go.
    f.HoldDieKey(3);
    ASSERT_TRUE(f.Tap(red->GetDice()->Owner()));
    f.headless.Seconds(0.6);
    f.HoldDieKey(0);
    ASSERT_EQ(red->state, State::Selection);
    ASSERT_TRUE(pawn->highlight->ActiveSelf());
    ASSERT_TRUE(f.Tap(pawn->Owner()));
    const double passed = f.RunUntil([&] { return f.manager->current_player.Get() == green; }, 3);
    ASSERT_GT(passed, 0);
    EXPECT_EQ(f.audio->waitTime, muted ? 0.0f : MatchFixture::SafeVoiceSeconds);
    const double called = f.RunUntil([&] { return f.Requests("general", "Turn") == 1; }, 3);
    EXPECT_NEAR(called, muted ? 0.0 : 1.5, 1.5 / 60);

    const std::vector<std::string> expected{
        "general/Roll", "general/PieceMove", "general/PieceMove", "general/PieceMove",
        "tovrine/Safe", "plumco/Turn",       "general/Turn"};
    EXPECT_EQ(f.RequestKeys(), expected);
    for (const SoundRequest& r : f.requests) {
        // Just the muted seat's own set is silenced; Green's and the shared one stay on.
        EXPECT_EQ(r.flag, r.set == "general" || r.set == "plumco" || !muted) << r.key;
    }
    EXPECT_EQ(f.audio->waitTime, 0) << "the turn call clears the wait";
    EXPECT_EQ(pawn->start_index, 13);
    EXPECT_EQ(red->stats.rolls, 1);
}

INSTANTIATE_TEST_SUITE_P(Voice, TurnSoundsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Muted" : "Heard"; });

}  // namespace
