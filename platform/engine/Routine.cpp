/*
 * Records in a suspended routine's promise what must come before it resumes: a game time, a later
 * frame or a finished scene load.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Engine.h"

bool WaitForLoad::await_ready() const noexcept {
    return !load || load->IsDone();
}

void WaitForLoad::await_suspend(Routine::HandleType h) const noexcept {
    h.promise().resumeAt = 0;
    h.promise().resumeAfterFrame = Engine::Current().GetTime().frameCount;
    // The promise gets only a raw pointer; the awaiter's shared_ptr keeps the load alive during
    // the wait.
    h.promise().waitingLoad = load.get();
}

void WaitSeconds::await_suspend(Routine::HandleType h) const noexcept {
    const Time& time = Engine::Current().GetTime();
    h.promise().resumeAt = time.time + seconds;
    h.promise().resumeAfterFrame = time.frameCount;
}

void NextFrame::await_suspend(Routine::HandleType h) const noexcept {
    const Time& time = Engine::Current().GetTime();
    h.promise().resumeAt = 0;
    h.promise().resumeAfterFrame = time.frameCount;
}
