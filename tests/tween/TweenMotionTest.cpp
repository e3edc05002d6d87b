/*
 * Checks the values that tweens produce over time: linear moves, the punch curve, loops, zero
 * durations and value callbacks. Each test starts a tween from the object's current transform,
 * advances a headless engine and compares the result. Points along the way are compared with a
 * tolerance, but resting values mostly have to match exactly, since code may compare positions or
 * scales after a tween ends. The last test calls EaseValue directly, without an engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

TEST(TweenMotionTest, LinearMoveIsProportionalAndLandsExactlyOnTheTarget) {
    HeadlessEngine h;
    Object* pawn = h.engine.ActiveScene().CreateObject("pawn");
    // Ends where start + (end - start) * 1 misses the end by a rounding step.
    pawn->localPosition = {-1.1f, 0.3f, 0};
    const Vec3 marker{1.3f, 0.1f, 0.5f};
    Tween::Move(pawn, marker, 0.25f);
    h.Frames(6);  // 0.1 s of 0.25 s
    // After 0.4 of the way x is -1.1 + 0.96 = -0.14 and y is 0.3 - 0.08 = 0.22.
    EXPECT_NEAR(pawn->localPosition.x, -1.1f + 2.4f * 0.4f, 1e-5);
    EXPECT_NEAR(pawn->localPosition.y, 0.3f - 0.2f * 0.4f, 1e-5);
    h.Frames(8);
    EXPECT_NE(pawn->Position(), marker);
    h.Frames(1);  // 15 frames = 0.25 s
    EXPECT_EQ(pawn->Position(), marker);
    h.Frames(10);
    EXPECT_EQ(pawn->Position(), marker);
    EXPECT_EQ(h.engine.System<TweenSystem>().ActiveCount(), 0u);
}

TEST(TweenMotionTest, MoveTargetsTheWorldPositionOfAChild) {
    HeadlessEngine h;
    Object* board = h.engine.ActiveScene().CreateObject("board");
    board->localPosition = {2, 1, 0};
    board->localScale = Vec3::One(0.5f);
    Object* pawn = h.engine.ActiveScene().CreateObject("pawn", board);
    // The target is in world space. With the board at (2, 1) and scaled by 0.5, the pawn's local x
    // must become (3 - 2) / 0.5 = 2.
    Tween::Move(pawn, {3, 3, 0}, 0.5f);
    h.Seconds(0.5);
    EXPECT_NEAR(pawn->Position().x, 3, 1e-5);
    EXPECT_NEAR(pawn->Position().y, 3, 1e-5);
    EXPECT_NEAR(pawn->localPosition.x, 2, 1e-5);
}

// With the punch curve, target is the scale at the peak, not where the tween ends: it returns to
// start. A target below start makes the object shrink first.
struct PunchCase {
    const char* name;
    float start;
    float target;
    float seconds;
};

void PrintTo(const PunchCase& c, std::ostream* os) {
    *os << c.name;
}

class PunchTest : public ::testing::TestWithParam<PunchCase> {};

// Sampled every millisecond: peak near a tenth of the way, swings below the start with
// shrinking amplitude, rest exactly on the start value.
TEST_P(PunchTest, PeaksEarlySwingsBackAndEndsExactlyOnTheStart) {
    const PunchCase c = GetParam();
    HeadlessEngine h;
    Object* die = h.engine.ActiveScene().CreateObject("die");
    die->localScale = Vec3::One(c.start);
    Tween::Scale(die, Vec3::One(c.target), c.seconds).SetEase(Ease::Punch);
    const int steps = static_cast<int>(c.seconds * 1000);
    std::vector<float> offsets;
    // Stops one step short of the end, so the samples cover the swing and leave the final resting
    // value to the check at the bottom.
    for (int i = 0; i < steps - 1; ++i) {
        h.engine.Step(0.001f);
        // Scaled so that 0 is the start and 1 the target. For Die a scale of 1.2 gives 0.2 / 0.2 =
        // 1, and dividing by the signed distance makes the shrinking case peak at +1 too.
        offsets.push_back((die->localScale.x - c.start) / (c.target - c.start));
    }
    const auto peak = std::max_element(offsets.begin(), offsets.end());
    EXPECT_NEAR(*peak, 1.0f, 0.01f);
    EXPECT_NEAR(static_cast<float>(peak - offsets.begin()) / steps, 0.1f, 0.02f);
    const float lowest = *std::min_element(offsets.begin(), offsets.end());
    EXPECT_LT(lowest, -0.2f);
    EXPECT_GT(lowest, -1.0f);
    // The second half swings less than the first.
    auto maxAbs = [](auto from, auto to) {
        float m = 0;
        for (auto it = from; it != to; ++it) {
            m = std::max(m, std::abs(*it));
        }
        return m;
    };
    const auto middle = offsets.begin() + offsets.size() / 2;
    EXPECT_LT(maxAbs(middle, offsets.end()), maxAbs(offsets.begin(), middle) * 0.5f);
    // Two frames are about 33 ms, enough to cover the last millisecond and finish the tween.
    h.Frames(2);
    EXPECT_EQ(die->localScale, Vec3::One(c.start));
}

INSTANTIATE_TEST_SUITE_P(Swells, PunchTest,
                         ::testing::Values(PunchCase{"Die", 1.0f, 1.2f, 0.275f},
                                           PunchCase{"PawnHop", 0.1538770f, 0.1846524f, 0.25f},
                                           PunchCase{"ShrinkingHop", 0.5f, 0.1846524f, 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frames of 1/60 s sample this punch at about 0.067 and 0.133 of its length and so step over the
// peak at 0.1; the end must be exact all the same.
TEST(TweenMotionTest, PunchAtSixtyFramesASecondStillRestsOnTheStart) {
    HeadlessEngine h;
    Object* pawn = h.engine.ActiveScene().CreateObject("pawn");
    pawn->localScale = Vec3::One(0.1538770f);
    Tween::Scale(pawn, Vec3::One(0.1846524f), 0.25f).SetEase(Ease::Punch);
    h.Frames(15);
    EXPECT_EQ(pawn->localScale, Vec3::One(0.1538770f));
}

TEST(TweenMotionTest, EndlessPingPongGoesUpAndBackForEver) {
    HeadlessEngine h;
    Object* button = h.engine.ActiveScene().CreateObject("button");
    Tween::Scale(button, Vec3::One(1.2f), 1.0f).SetLoops(-1, LoopType::PingPong);
    // One leg lasts 1 s, so a round trip takes 2 s. At 2.25 s the second trip is a quarter of the
    // way up: 1 + 0.2 * 0.25 = 1.05.
    const struct {
        double atSeconds;
        float scale;
    } expected[] = {{0.5, 1.1f}, {1.0, 1.2f}, {1.5, 1.1f}, {2.0, 1.0f}, {2.25, 1.05f}};
    double now = 0;
    for (const auto& e : expected) {
        // The table holds absolute times, while Seconds advances by an amount, so the time already
        // run is subtracted.
        h.Seconds(e.atSeconds - now);
        now = e.atSeconds;
        EXPECT_NEAR(button->localScale.x, e.scale, 1e-4) << "at " << e.atSeconds << " s";
        EXPECT_EQ(button->localScale.x, button->localScale.z);
    }
    h.Seconds(600 - now);  // ten minutes: 300 round trips, back at the start
    EXPECT_NEAR(button->localScale.x, 1.0f, 1e-3);
    EXPECT_TRUE(h.engine.System<TweenSystem>().IsTweening(button));
}

TEST(TweenMotionTest, FiniteLoopsEndOnTheLastLegAndComplete) {
    HeadlessEngine h;
    Object* a = h.engine.ActiveScene().CreateObject("a");
    Object* b = h.engine.ActiveScene().CreateObject("b");
    int completed = 0;
    // For PingPong the loop count is in legs: 2 means once up and once back, 1 s in total, ending
    // on the start value.
    Tween::Scale(a, Vec3::One(2), 0.5f).SetLoops(2, LoopType::PingPong).SetOnComplete([&] {
        ++completed;
    });
    // Without PingPong each run starts again from the original scale, so three runs take 1.5 s and
    // end on the target.
    Tween::Scale(b, Vec3::One(2), 0.5f).SetLoops(3).SetOnComplete([&] { ++completed; });
    h.Seconds(0.75);
    EXPECT_NEAR(a->localScale.x, 1.5f, 1e-4);  // half-way back
    EXPECT_NEAR(b->localScale.x, 1.5f, 1e-4);  // half-way through the second run
    h.Seconds(0.75);
    EXPECT_EQ(a->localScale, Vec3::One(1));
    EXPECT_EQ(b->localScale, Vec3::One(2));
    // Completion is reported once per tween, not once per loop.
    EXPECT_EQ(completed, 2);
}

TEST(TweenMotionTest, ZeroDurationAppliesBeforeTheCallReturns) {
    HeadlessEngine h;
    Object* pawn = h.engine.ActiveScene().CreateObject("pawn");
    pawn->localScale = Vec3::One(0.07f);
    Tween::Scale(pawn, Vec3::One(0.15f), 0);
    EXPECT_EQ(pawn->localScale, Vec3::One(0.15f));
    Tween::Move(pawn, {4, 5, 0}, 0);
    EXPECT_EQ(pawn->Position(), (Vec3{4, 5, 0}));
    std::vector<float> values;
    Tween::Value(pawn, 1, 0.25f, 0, [&](float v) { values.push_back(v); });
    // With no duration the callback gets the end value alone; the start value 1 is not passed on.
    EXPECT_EQ(values, std::vector<float>{0.25f});
    // Completion is reported on the next frame, so a callback set after creation still runs.
    bool completed = false;
    Tween::Scale(pawn, Vec3::One(1), 0).SetOnComplete([&] { completed = true; });
    h.Frames(1);
    EXPECT_TRUE(completed);
    // The frame that reports completion must not hand over the end value a second time.
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(h.engine.System<TweenSystem>().ActiveCount(), 0u);
}

TEST(TweenMotionTest, StoppingAPulseRestsAtUnitScale) {
    HeadlessEngine h;
    Object* background = h.engine.ActiveScene().CreateObject("background");
    Tween::Scale(background, Vec3::One(1.2f), 1.0f).SetLoops(-1, LoopType::PingPong);
    h.Seconds(0.4);
    // The instant scale writes 1 over the pulse's current value, and KillAll then removes the
    // pulse. No frame may pass between the two calls, or the pulse would write its own value
    // again.
    Tween::Scale(background, Vec3::One(1), 0);
    Tween::KillAll(background);
    h.Seconds(2);
    EXPECT_EQ(background->localScale, Vec3::One(1));
}

TEST(TweenMotionTest, ValueTweenHandsEveryStepToItsCallback) {
    HeadlessEngine h;
    Object* splash = h.engine.ActiveScene().CreateObject("splash");
    std::vector<float> alphas;
    int updates = 0;
    Tween::Value(splash, 1, 0, 2.5f, [&](float a) { alphas.push_back(a); }).SetOnUpdate([&] {
        ++updates;
    });
    h.Seconds(3);
    // An assertion rather than an expectation, because back() on an empty vector below would be
    // undefined.
    ASSERT_FALSE(alphas.empty());
    EXPECT_TRUE(std::is_sorted(alphas.rbegin(), alphas.rend()));
    EXPECT_EQ(alphas.back(), 0.0f);
    EXPECT_NEAR(alphas[alphas.size() / 2], 0.5f, 0.02f);
    // One update follows each value. A value handed over during creation would break this, because
    // the update callback is not attached until Value has returned.
    EXPECT_EQ(updates, static_cast<int>(alphas.size()));
}

TEST(TweenMotionTest, EaseCurvesHitTheirEndsExactly) {
    EXPECT_EQ(EaseValue(Ease::Linear, 0), 0.0f);
    EXPECT_EQ(EaseValue(Ease::Linear, 1), 1.0f);
    EXPECT_EQ(EaseValue(Ease::Linear, 0.25f), 0.25f);
    // Punch is 0 at both ends, which is why a punched scale comes to rest on its start value; the
    // peak of 1 lies at a tenth of the way.
    EXPECT_EQ(EaseValue(Ease::Punch, 0), 0.0f);
    EXPECT_EQ(EaseValue(Ease::Punch, 1), 0.0f);
    EXPECT_NEAR(EaseValue(Ease::Punch, 0.1f), 1.0f, 1e-6);
}

}  // namespace
