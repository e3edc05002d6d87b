#include "platform/engine/Routine.h"

#include "platform/engine/Engine.h"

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
