/*
 * Runs coroutine routines on objects of a headless engine, frame by frame, and checks when they
 * step and when they must stop for good. Small behaviours start a routine in Start and leave
 * counts or flags that the tests read between frames. Waits follow scaled game time, while
 * destroying the host, stopping its routines or loading another scene ends them.
 */
#include <gtest/gtest.h>

#include "platform/engine/Routine.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

// Counts steps of a routine that waits a fixed time between them.
class Stepper : public Behaviour {
public:
    explicit Stepper(int* steps, double wait) : steps(steps), wait(wait) {}
    void Start() override { StartRoutine(Run()); }
    Routine Run() {
        for (;;) {
            ++*steps;
            co_await WaitSeconds{wait};
        }
    }
    // Points to a counter owned by the test, which can therefore still be read after the object is
    // destroyed.
    int* steps;
    double wait;
};

TEST(RoutineTest, StartsAtOnceAndWaitsGameTime) {
    HeadlessEngine h;
    int steps = 0;
    h.engine.ActiveScene().CreateObject("s")->AddComponent<Stepper>(&steps, 0.05);
    h.Frames(1);
    EXPECT_EQ(steps, 1);
    h.Frames(2);
    EXPECT_EQ(steps, 1);
    h.Frames(1);
    EXPECT_EQ(steps, 2);  // 0.05 s = three frames after the start
}

TEST(RoutineTest, TimeScaleZeroStopsWaits) {
    HeadlessEngine h;
    int steps = 0;
    h.engine.ActiveScene().CreateObject("s")->AddComponent<Stepper>(&steps, 0.05);
    h.Frames(1);
    h.engine.SetTimeScale(0);
    h.Frames(120);
    EXPECT_EQ(steps, 1);
    h.engine.SetTimeScale(1);
    // The 120 stopped frames added nothing to the wait, so the full 0.05 s, three frames, is still
    // to pass.
    h.Frames(3);
    EXPECT_EQ(steps, 2);
}

TEST(RoutineTest, NothingRunsAfterTheHostIsDestroyedOrItsRoutinesStopped) {
    HeadlessEngine h;
    int destroyed = 0;
    int stopped = 0;
    Object* a = h.engine.ActiveScene().CreateObject("a");
    a->AddComponent<Stepper>(&destroyed, 0.0);
    auto* b = h.engine.ActiveScene().CreateObject("b")->AddComponent<Stepper>(&stopped, 0.0);
    h.Frames(2);
    h.engine.ActiveScene().Destroy(a);
    b->StopAllRoutines();
    // Read after the destroy and the stop, so that only a step in a later frame can make the
    // counts differ.
    const int destroyedBefore = destroyed;
    const int stoppedBefore = stopped;
    h.Frames(10);
    EXPECT_EQ(destroyed, destroyedBefore);
    EXPECT_EQ(stopped, stoppedBefore);
    EXPECT_EQ(h.engine.RoutineCount(), 0u);
}

TEST(RoutineTest, ASceneLoadEndsTheRoutinesOfItsObjects) {
    HeadlessEngine h;
    int steps = 0;
    h.engine.RegisterScene("A", [&steps](Scene& scene) {
        scene.CreateObject("s")->AddComponent<Stepper>(&steps, 0.0);
    });
    h.engine.RegisterScene("B", [](Scene&) {});
    h.engine.LoadScene("A");
    h.Frames(3);
    h.engine.LoadScene("B");
    const int before = steps;
    h.Frames(5);
    EXPECT_EQ(steps, before);
    EXPECT_EQ(h.engine.RoutineCount(), 0u);
}

// A routine that stops its own host's routines half-way must end quietly.
class SelfStopper : public Behaviour {
public:
    void Start() override { StartRoutine(Run()); }
    Routine Run() {
        co_await NextFrame{};
        // Called from inside the routine it stops: the code up to the next co_await still runs, so
        // the coroutine's frame must stay alive until then.
        StopAllRoutines();
        reachedAfterStop = true;
        co_await NextFrame{};
        resumedAgain = true;
    }
    bool reachedAfterStop = false;
    bool resumedAgain = false;
};

TEST(RoutineTest, ARoutineThatStopsItselfNeverResumes) {
    HeadlessEngine h;
    auto* s = h.engine.ActiveScene().CreateObject("s")->AddComponent<SelfStopper>();
    h.Frames(5);
    EXPECT_TRUE(s->reachedAfterStop);
    EXPECT_FALSE(s->resumedAgain);
}

}  // namespace
