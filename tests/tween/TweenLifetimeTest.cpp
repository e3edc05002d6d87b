/*
 * Checks when tweens and delayed calls run, and what ends them. Each test schedules work on
 * objects in a headless engine, advances it by frames of 1/60 s or by seconds, and then looks at
 * counters, recorded frame numbers or object transforms. Tweens belong to a target object, so
 * destroying the target, loading another scene or killing by target must end them without a
 * further callback. Several tests do this from inside a running callback, while the tween system
 * is in the middle of its pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

TEST(TweenLifetimeTest, DelayedCallFiresOnceWhenItsGameTimeHasPassed) {
    HeadlessEngine h;
    Object* seat = h.engine.ActiveScene().CreateObject("seat");
    int calls = 0;
    int immediate = 0;
    Tween::DelayedCall(seat, 1.0f, [&] { ++calls; });
    Tween::DelayedCall(seat, 0, [&] { ++immediate; });
    EXPECT_EQ(immediate, 0);  // never inside the scheduling call itself
    h.Frames(1);
    EXPECT_EQ(immediate, 1);
    // Together with the frame above this makes 59 frames, one short of the 1 s delay; the 60th
    // frame fires the call.
    h.Frames(58);
    EXPECT_EQ(calls, 0);
    h.Frames(1);
    EXPECT_EQ(calls, 1);
    h.Frames(120);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(immediate, 1);
}

// Schedules a hop and the square's re-layout in the same frame, as a landing pawn does.
class Hopper : public Behaviour {
public:
    void Start() override { StartRoutine(Wait()); }
    void Update() override {
        // Update runs every frame, so without this guard each frame would start another move and
        // another call.
        if (hopped) {
            return;
        }
        hopped = true;
        Tween::Move(Owner(), target, 0.25f);
        // The call is scheduled after the move with the same duration, so both fall due in the
        // same frame. Recording the position inside the callback shows whether the move was
        // applied first.
        Tween::DelayedCall(Owner(), 0.25f, [this] {
            positionAtCall = Owner()->Position();
            callFrame = GetEngine().GetTime().frameCount;
        });
    }
    // Waits the same 0.25 s through a coroutine, so its resume frame can be compared with
    // callFrame.
    Routine Wait() {
        co_await WaitSeconds{0.25};
        routineFrame = GetEngine().GetTime().frameCount;
    }
    Vec3 target{2, 1, 0};
    bool hopped = false;
    Vec3 positionAtCall;
    std::uint64_t callFrame = 0;
    std::uint64_t routineFrame = 0;
};

// Update schedules the work in frame 1, and that frame does not count towards the delay: 0.25 s is
// 15 frames, so the call and the routine both land on frame 16.
TEST(TweenLifetimeTest, ADelayedCallSeesTheTweenOfTheSameLengthFinished) {
    HeadlessEngine h;
    auto* hopper = h.engine.ActiveScene().CreateObject("pawn")->AddComponent<Hopper>();
    h.Frames(30);
    EXPECT_EQ(hopper->positionAtCall, hopper->target);
    // Tweens, delayed calls and routine waits agree on game time.
    EXPECT_EQ(hopper->callFrame, 16u);
    EXPECT_EQ(hopper->routineFrame, 16u);
}

TEST(TweenLifetimeTest, TimeScaleZeroFreezesAllButTweensThatIgnoreIt) {
    HeadlessEngine h;
    Object* pawn = h.engine.ActiveScene().CreateObject("pawn");
    Object* fader = h.engine.ActiveScene().CreateObject("fader");
    int calls = 0;
    int unscaledCalls = 0;
    float alpha = 1;
    Tween::Move(pawn, {1, 0, 0}, 1.0f);
    Tween::DelayedCall(pawn, 0.5f, [&] { ++calls; });
    // The fade and the call on fader run on unscaled time, so both finish during the 2 s in which
    // the time scale is 0.
    Tween::Value(fader, 1, 0, 1.0f, [&](float a) { alpha = a; }).SetIgnoreTimeScale();
    Tween::DelayedCall(fader, 0.5f, [&] { ++unscaledCalls; }).SetIgnoreTimeScale();
    h.Seconds(0.25);
    h.engine.SetTimeScale(0);
    // Read after the scale is set but before another frame runs, so any later movement shows as a
    // difference.
    const float frozenAt = pawn->localPosition.x;
    h.Seconds(2);
    EXPECT_EQ(pawn->localPosition.x, frozenAt);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_EQ(unscaledCalls, 1);
    h.engine.SetTimeScale(1);
    // Game time resumes at 0.25 s. This quarter second brings it to 0.5 s, when the pawn's call is
    // due, and the next half second completes the 1 s move.
    h.Seconds(0.25);
    EXPECT_EQ(calls, 1);
    h.Seconds(0.5);
    EXPECT_EQ(pawn->localPosition.x, 1.0f);
}

TEST(TweenLifetimeTest, NothingRunsOnADestroyedTarget) {
    HeadlessEngine h;
    Scene& scene = h.engine.ActiveScene();
    Object* pawn = scene.CreateObject("pawn");
    Object* child = scene.CreateObject("marker", pawn);
    int touched = 0;
    Tween::Move(pawn, {5, 5, 0}, 1.0f).SetOnUpdate([&] { ++touched; });
    Tween::Scale(child, Vec3::One(3), 1.0f).SetOnComplete([&] { ++touched; });
    Tween::DelayedCall(child, 0.5f, [&] { ++touched; });
    Tween::Value(pawn, 0, 1, 1.0f, [&](float) { ++touched; });
    // Six frames are 0.1 s: the update and value callbacks have had time to run, while the delayed
    // call at 0.5 s and the completion at 1 s are still pending.
    h.Frames(6);
    scene.Destroy(pawn);  // the child goes with it
    const int before = touched;
    h.Frames(120);  // the objects' memory is gone: any touch would be a use after free
    EXPECT_EQ(touched, before);
    // The tweens must be removed from the system, not merely skipped while their target is gone.
    EXPECT_EQ(h.engine.System<TweenSystem>().ActiveCount(), 0u);
}

TEST(TweenLifetimeTest, ACallbackThatDestroysItsTargetEndsTheTween) {
    HeadlessEngine h;
    Object* dice = h.engine.ActiveScene().CreateObject("dice");
    int updates = 0;
    bool completed = false;
    Tween::Scale(dice, Vec3::One(2), 0.5f)
        .SetOnUpdate([&] {
            // The third update destroys the target in the middle of the tween's own step. A fourth
            // update or the completion, due at 0.5 s, would show that the tween outlived it.
            if (++updates == 3) {
                h.engine.ActiveScene().Destroy(dice);
            }
        })
        .SetOnComplete([&] { completed = true; });
    h.Seconds(1);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(completed);
}

TEST(TweenLifetimeTest, AValueCallbackThatDestroysItsTargetGetsNoUpdateCallAfter) {
    HeadlessEngine h;
    Object* banner = h.engine.ActiveScene().CreateObject("banner");
    int updatesAfterDestroy = 0;
    // The value callback runs before the update callback in the same step, so destroying the
    // target here must also suppress the update that would follow at once.
    Tween::Value(banner, 1, 0, 0.5f, [&](float) {
        h.engine.ActiveScene().Destroy(banner);
    }).SetOnUpdate([&] { updatesAfterDestroy += banner->IsDestroyed() ? 1 : 0; });
    h.Frames(2);
    EXPECT_EQ(updatesAfterDestroy, 0);
}

TEST(TweenLifetimeTest, AnUpdateCallbackMayReplaceItself) {
    HeadlessEngine h;
    Object* glow = h.engine.ActiveScene().CreateObject("glow");
    std::vector<std::string> seen;
    TweenRef ref = Tween::Scale(glow, Vec3::One(2), 1.0f);
    // The string is captured by value and is too long for the small buffer of the usual
    // std::string implementations, so it sits on the heap. If replacing the callback destroyed the
    // running closure, reading name below would touch freed memory.
    ref.SetOnUpdate([&, name = std::string("first callback, long enough to be stored apart")] {
        // The replacement takes effect from the next step, so two frames record one entry from
        // each callback.
        ref.SetOnUpdate([&] { seen.push_back("second"); });
        seen.push_back(name);  // the closure that is running must still be alive
    });
    h.Frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"first callback, long enough to be stored apart",
                                              "second"}));
}

TEST(TweenLifetimeTest, ASceneLoadEndsTheTweensOfItsObjectsButNotOfKeptOnes) {
    HeadlessEngine h;
    int boardCalls = 0;
    int keptCalls = 0;
    Object* manager = nullptr;
    h.engine.RegisterScene("BoardScene", [&](Scene& scene) {
        Object* seat = scene.CreateObject("seat");
        Tween::DelayedCall(seat, 1.0f, [&] { ++boardCalls; });
        Tween::Scale(seat, Vec3::One(2), 1.0f).SetOnUpdate([&] { ++boardCalls; });
        // The manager is created the first time the scene is built and then kept, so building the
        // scene again would reuse it rather than add a second one.
        if (!manager) {
            manager = scene.CreateObject("manager");
            scene.GetEngine().KeepAcrossLoads(manager);
        }
        Tween::DelayedCall(manager, 1.0f, [&] { ++keptCalls; });
    });
    h.engine.RegisterScene("MainMenu", [](Scene& scene) { scene.CreateObject("menu"); });
    h.engine.LoadScene("BoardScene");
    h.Frames(10);
    const int before = boardCalls;
    h.engine.LoadScene("MainMenu");
    // The kept manager's call has already used 10 of its 60 frames, and this wait carries it past
    // the rest. It must fire once even though the scene that scheduled it has gone.
    h.Seconds(2);
    EXPECT_EQ(boardCalls, before);
    EXPECT_EQ(keptCalls, 1);
    EXPECT_EQ(h.engine.System<TweenSystem>().ActiveCount(), 0u);
}

TEST(TweenLifetimeTest, KillingATargetLeavesTheOthersRunning) {
    HeadlessEngine h;
    Object* a = h.engine.ActiveScene().CreateObject("a");
    Object* b = h.engine.ActiveScene().CreateObject("b");
    int aCalls = 0;
    int bCalls = 0;
    Tween::Scale(a, Vec3::One(2), 1.0f);
    Tween::DelayedCall(a, 0.5f, [&] { ++aCalls; });
    Tween::Scale(b, Vec3::One(2), 1.0f);
    Tween::DelayedCall(b, 0.5f, [&] { ++bCalls; });
    h.Seconds(0.25);
    // The count includes delayed calls: one scale tween and one pending call make 2.
    EXPECT_EQ(Tween::KillAll(a), 2);
    const Vec3 stoppedAt = a->localScale;
    h.Seconds(1);
    EXPECT_EQ(a->localScale, stoppedAt);
    EXPECT_EQ(aCalls, 0);
    EXPECT_EQ(b->localScale, Vec3::One(2));
    EXPECT_EQ(bCalls, 1);
    EXPECT_FALSE(h.engine.System<TweenSystem>().IsTweening(a));
}

TEST(TweenLifetimeTest, KillAllStopsAFadeWhereItIsAndEveryPendingCall) {
    HeadlessEngine h;
    Object* splash = h.engine.ActiveScene().CreateObject("splash");
    Object* other = h.engine.ActiveScene().CreateObject("other");
    float alpha = 1;
    int calls = 0;
    Tween::Value(splash, 1, 0, 2.5f, [&](float a) { alpha = a; });
    Tween::DelayedCall(other, 3.0f, [&] { ++calls; });
    h.Seconds(1);
    // Without a target this reaches every object, so it also drops the call on other, which was
    // due at 3 s.
    Tween::KillAll();
    // After 1 s of 2.5 s the linear fade stands near 1 - 0.4 = 0.6, hence the bounds of 0.5 and
    // 0.7 below.
    const float partial = alpha;
    h.Seconds(5);
    EXPECT_GT(partial, 0.5f);
    EXPECT_LT(partial, 0.7f);
    EXPECT_EQ(alpha, partial);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(h.engine.System<TweenSystem>().ActiveCount(), 0u);
}

TEST(TweenLifetimeTest, CallbacksMayStartAndKillTweens) {
    HeadlessEngine h;
    Object* pawn = h.engine.ActiveScene().CreateObject("pawn");
    Object* square = h.engine.ActiveScene().CreateObject("square");
    // Runs first in the frame's pass: floods the system, kills its own tween and another.
    Object* crowd = h.engine.ActiveScene().CreateObject("crowd");
    // Declared before the tween because the callback captures it by reference; it is assigned
    // before the first frame runs the callback.
    TweenRef self;
    self = Tween::Scale(crowd, Vec3::One(2), 1.0f).SetOnUpdate([&] {
        // Adding this many tweens from inside a callback makes the system's storage grow while it
        // is being walked, so the pass must not rely on references into it staying valid.
        for (int i = 0; i < 300; ++i) {
            Tween::Scale(crowd, Vec3::One(3), 0.5f);
        }
        self.Kill();
        Tween::KillAll(square);
    });
    int squareCalls = 0;
    Tween::DelayedCall(square, 0.1f, [&] { ++squareCalls; });
    // Hop after hop, each started from the previous one's completion.
    int hops = 0;
    // The function captures itself by reference, so it must outlive the tweens that call it. The
    // first completion sets hops to 1 and starts a move to x = 1; the fourth starts nothing, which
    // leaves the pawn at x = 3.
    std::function<void()> hop = [&] {
        if (++hops < 4) {
            Tween::Move(pawn, {static_cast<float>(hops), 0, 0}, 0.25f).SetOnComplete(hop);
        }
    };
    Tween::Move(pawn, {0, 0, 0}, 0.25f).SetOnComplete(hop);
    h.Seconds(2);
    EXPECT_EQ(squareCalls, 0);  // killed by the crowd's first update
    EXPECT_EQ(hops, 4);
    EXPECT_EQ(pawn->localPosition, (Vec3{3, 0, 0}));
    EXPECT_EQ(crowd->localScale, Vec3::One(3));
}

TEST(TweenLifetimeTest, DelayedCallsChainFromTheirOwnCallbacks) {
    HeadlessEngine h;
    Object* square = h.engine.ActiveScene().CreateObject("square");
    std::vector<std::uint64_t> frames;
    std::function<void()> step = [&] {
        frames.push_back(h.engine.GetTime().frameCount);
        if (frames.size() < 3) {
            Tween::DelayedCall(square, 0.1f, step);
        }
    };
    Tween::DelayedCall(square, 0.1f, step);
    h.Seconds(1);
    // A delay of 0.1 s is 6 frames, and each new delay counts from the frame whose callback
    // scheduled it.
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{6, 12, 18}));
}

TEST(TweenLifetimeTest, BadRequestsAreRefusedWithALogLine) {
    HeadlessEngine h;
    std::vector<std::string> errors;
    const int listener = Log::AddListener([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) {
            errors.emplace_back(line);
        }
    });
    bool called = false;
    TweenRef none = Tween::DelayedCall(nullptr, 0.1f, [&] { called = true; });
    // A refused request still returns a ref, and chained calls on it must do nothing.
    none.SetEase(Ease::Punch).SetLoops(-1).Kill();
    Object* gone = h.engine.ActiveScene().CreateObject("gone");
    h.engine.ActiveScene().Destroy(gone);
    Tween::Scale(gone, Vec3::One(2), 1.0f);
    Object* pawn = h.engine.ActiveScene().CreateObject("pawn");
    Tween::Scale(pawn, Vec3::One(2), -1.0f);  // runs as an immediate tween
    EXPECT_EQ(pawn->localScale, Vec3::One(2));
    h.Seconds(1);
    // The listener refers to errors, which is destroyed before h because it was declared later.
    // Removing the listener here keeps messages logged during engine shutdown away from a dead
    // vector.
    Log::RemoveListener(listener);
    EXPECT_FALSE(called);
    EXPECT_FALSE(none.IsActive());
    // One line each for the null target, the destroyed target and the negative duration.
    EXPECT_EQ(errors.size(), 3u);
}

TEST(TweenLifetimeTest, ARefKeptPastTheEngineDoesNothing) {
    TweenRef pulse;
    {
        HeadlessEngine h;
        Object* button = h.engine.ActiveScene().CreateObject("button");
        // An endless loop cannot finish by itself, so after the block the ref can be inactive only
        // because the engine has gone.
        pulse = Tween::Scale(button, Vec3::One(1.2f), 1.0f).SetLoops(-1, LoopType::PingPong);
        h.Frames(2);
        EXPECT_TRUE(pulse.IsActive());
    }
    pulse.SetEase(Ease::Punch).Kill();
    EXPECT_FALSE(pulse.IsActive());
}

}  // namespace
