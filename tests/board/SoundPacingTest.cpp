/*
 * Records the sounds and turn changes of a whole match and checks them afterwards. The fixture's
 * constructor plays the match to its end, filling one list from the audio callback and another
 * from a per-frame look at the current player. The tests then read the finished lists: one checks
 * the names and flags of the requests, the other lines up both lists by game time to check the
 * delays after a hand-over.
 */
#include <gtest/gtest.h>

#include <set>

#include "audio/PlayerTalk.h"
#include "platform/engine/Input.h"
#include "tests/board/BoardMatch.h"

namespace {

struct Heard {
    double time;
    SoundRequest request;
};

// The waitTime is the audio's value in the frame where the new player was first seen, before later
// lines can change it.
struct HandOver {
    double time;
    Player* to;
    Player* from;
    float waitTime;
};

// A two-seat computer match with Green's voice muted: every sound request and every hand-over
// of the turn, with the game time at which it happened.
class SoundPacing : public ::testing::TestWithParam<int> {
protected:
    SoundPacing() : match("ai:tovrine,ai:plumco,off,off", static_cast<std::uint64_t>(GetParam())) {
        match.Audio().onRequest = [this](const SoundRequest& r) {
            heard.push_back({match.Now(), r});
        };
        match.Named("Talk-Green")->GetComponent<PlayerTalk>()->ToggleTalk();
        Player* last = match.Manager().current_player.Get();
        ended = match.PlayToEnd(3600, [&] {
            Player* now = match.Manager().current_player.Get();
            // A change of player seen once the game is over is no hand-over, since no turn call or
            // roll has to follow it.
            if (now != last && !match.Manager().gameOver) {
                turns.push_back({match.Now(), now, last, match.Audio().waitTime});
            }
            last = now;
        });
    }

    BoardMatch match;
    std::vector<Heard> heard;
    std::vector<HandOver> turns;
    bool ended = false;
};

TEST_P(SoundPacing, EveryRequestIsOneOfTheGamesSoundsWithTheSeatsVoiceFlag) {
    ASSERT_TRUE(ended);
    const std::set<std::string> shared = {"Roll", "PieceAlive", "PieceMove", "kill",      "Return",
                                          "Haj",  "Turn",       "GameMusic", "BackGround"};
    const std::set<std::string> voice = {"Six",  "Out", "Home", "Kill",
                                         "Safe", "Haj", "Win",  "Turn"};
    Player* red = match.Seat("Red");
    Player* green = match.Seat("Green");
    std::set<std::string> voiceKeysHeard;
    for (const Heard& h : heard) {
        const SoundRequest& r = h.request;
        // Haj and Turn are in both lists of keys, so the set decides which rules a request must
        // meet.
        if (r.set == "general") {
            EXPECT_TRUE(shared.count(r.key)) << r.key;
            EXPECT_TRUE(r.flag) << r.key;
        } else {
            ASSERT_TRUE(r.set == red->player_name || r.set == green->player_name) << r.set;
            EXPECT_TRUE(voice.count(r.key)) << r.set << "/" << r.key;
            EXPECT_EQ(r.flag, r.set == red->player_name) << r.set << "/" << r.key;
            voiceKeysHeard.insert(r.key);
        }
    }
    EXPECT_TRUE(voiceKeysHeard.count("Turn"));
    EXPECT_TRUE(voiceKeysHeard.count("Win"));
}

TEST_P(SoundPacing, TurnCallsWaitForTheLastVoiceLineAndComputersRollOneSecondAfterTheHandOver) {
    ASSERT_TRUE(ended);
    // Times are known to one frame of a sixtieth of a second; the small extra absorbs rounding.
    const double frame = 1.0 / 60 + 1e-6;
    int pacedByAVoiceLine = 0;
    for (std::size_t i = 0; i < turns.size(); ++i) {
        const HandOver& t = turns[i];
        // A muted seat's lines never delay the next turn.
        if (t.from == match.Seat("Green")) {
            EXPECT_EQ(t.waitTime, 0) << "hand-over at " << t.time;
        }
        const double callAt = t.time + t.waitTime;
        const double next = i + 1 < turns.size() ? turns[i + 1].time : 1e9;
        // A turn that ends before its call is due, or within two frames of it, cannot be checked
        // and is skipped. With a hand-over at 10.0 and a wait of 1.5 the call is due at 11.5, so a
        // next hand-over before about 11.53 skips the turn.
        if (next < callAt + 2 * frame) {
            continue;
        }
        pacedByAVoiceLine += t.waitTime > 0 ? 1 : 0;
        bool called = false;
        bool rolled = false;
        // Stops one short of the end because a turn call is checked together with the request
        // after it.
        for (std::size_t k = 0; k + 1 < heard.size(); ++k) {
            const Heard& h = heard[k];
            if (h.request.key == "Turn" && h.request.set == t.to->player_name &&
                h.time >= t.time - 1e-9 && h.time < next) {
                EXPECT_GE(h.time, callAt - 1e-6) << "turn call too early after " << t.time;
                EXPECT_LE(h.time, callAt + frame) << "turn call too late after " << t.time;
                EXPECT_EQ(heard[k + 1].request.set, "general");
                EXPECT_EQ(heard[k + 1].request.key, "Turn");
                called = true;
            }
            // Just the first roll of a turn is timed; further rolls in the same turn do not start
            // from the hand-over.
            if (h.request.key == "Roll" && !rolled && h.time > t.time && h.time < next) {
                EXPECT_NEAR(h.time, t.time + 1.0, frame) << "roll after hand-over at " << t.time;
                rolled = true;
            }
        }
        EXPECT_TRUE(called) << "no turn call after the hand-over at " << t.time;
        EXPECT_TRUE(rolled) << "no roll after the hand-over at " << t.time;
    }
    // Without one checked turn that really had to wait, the delay would go untested.
    EXPECT_GT(pacedByAVoiceLine, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoundPacing, ::testing::Values(2, 5));

}  // namespace
