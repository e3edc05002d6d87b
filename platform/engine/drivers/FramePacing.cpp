/*
 * Times frames with SDL's performance counter. Start must come first, as it reads the counter's
 * frequency. Lap moves the mark that Passed measures from, while WaitForNextFrame keeps a separate
 * deadline, so neither disturbs the other.
 */
#include "platform/engine/drivers/FramePacing.h"

#include <chrono>
#include <thread>
#include <utility>

FramePacing::FramePacing(int framesPerSecond, Sleeper sleeper)
    : framesPerSecond(framesPerSecond), sleeper(std::move(sleeper)) {
    if (!this->sleeper) {
        this->sleeper = [](double seconds) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        };
    }
}

void FramePacing::Start() {
    frequency = SDL_GetPerformanceFrequency();
    last = SDL_GetPerformanceCounter();
    nextFrame = last;
}

double FramePacing::Lap() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - last) / frequency;
    last = now;
    return elapsed;
}

bool FramePacing::Passed(double seconds) const {
    return SDL_GetPerformanceCounter() >= last + static_cast<Uint64>(seconds * frequency);
}

void FramePacing::WaitForNextFrame() {
    const Uint64 period = frequency / framesPerSecond;
    const Uint64 current = SDL_GetPerformanceCounter();
    if (atOnce) {
        atOnce = false;
        nextFrame = current;
        return;
    }
    // Counts from the last deadline, not from now, so an overslept frame shortens the next wait
    // instead of shifting the rhythm.
    nextFrame += period;
    if (current > nextFrame + period) {
        // Far behind (a long frame, a stop in a debugger): pace from now, not to catch up.
        nextFrame = current;
    }
    // The counts are unsigned: without this check a late frame would wrap to a huge sleep.
    if (current < nextFrame) {
        sleeper(static_cast<double>(nextFrame - current) / frequency);
    }
}
