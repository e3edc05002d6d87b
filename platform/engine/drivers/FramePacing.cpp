#include "platform/engine/drivers/FramePacing.h"

#include <cmath>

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

void FramePacing::WaitForNextFrame(const std::function<bool(const SDL_Event&)>& handle) {
    const Uint64 period = frequency / framesPerSecond;
    Uint64 current = SDL_GetPerformanceCounter();
    if (atOnce) {
        atOnce = false;
        nextFrame = current;
        return;
    }
    nextFrame += period;
    if (current > nextFrame + period) {
        nextFrame = current;
    }
    SDL_Event event;
    while (current < nextFrame) {
        const int ms = static_cast<int>(
            std::ceil(static_cast<double>(nextFrame - current) * 1000 / frequency));
        if (SDL_WaitEventTimeout(&event, ms) && !handle(event)) {
            return;
        }
        current = SDL_GetPerformanceCounter();
    }
}
