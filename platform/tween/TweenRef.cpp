/*
 * Adjusts a running tween through a system pointer and an id, not through a pointer to the entry
 * itself. Each method looks the entry up again and does nothing when there is no system or no
 * entry, so a reference may outlive its tween. The setters return the reference for chaining.
 */
#include "platform/tween/TweenRef.h"

#include "platform/tween/TweenSystem.h"

TweenRef& TweenRef::SetEase(Ease ease) {
    if (auto* entry = system ? system->Find(id) : nullptr) {
        entry->ease = ease;
        if (entry->appliedAtOnce) {
            // The value was already applied under the previous ease, so it is applied again with
            // the new one.
            TweenSystem::ApplyAtOnce(*entry);
        }
    }
    return *this;
}

TweenRef& TweenRef::SetLoops(int loops, LoopType type) {
    if (auto* entry = system ? system->Find(id) : nullptr) {
        // Every negative count is stored as -1.
        entry->loops = loops < 0 ? -1 : loops;
        entry->loopType = type;
    }
    return *this;
}

TweenRef& TweenRef::SetIgnoreTimeScale(bool ignore) {
    if (auto* entry = system ? system->Find(id) : nullptr;
        entry && entry->ignoreTimeScale != ignore) {
        // Keep the time already run when switching clocks.
        const double elapsed = system->Now(*entry) - entry->startTime;
        entry->ignoreTimeScale = ignore;
        // The flag must change between the two Now calls, as it selects the clock. With 2 seconds
        // run and the other clock at 50, the start becomes 48.
        entry->startTime = system->Now(*entry) - elapsed;
    }
    return *this;
}

TweenRef& TweenRef::SetOnUpdate(std::function<void()> onUpdate) {
    if (auto* entry = system ? system->Find(id) : nullptr) {
        entry->onUpdate = std::move(onUpdate);
        // Function objects cannot be compared, so the serial is what shows that the callback was
        // replaced.
        ++entry->updateSerial;
    }
    return *this;
}

TweenRef& TweenRef::SetOnComplete(std::function<void()> onComplete) {
    // A delayed call keeps its call in the completion slot; it is set once, at creation.
    if (auto* entry = system ? system->Find(id) : nullptr;
        entry && entry->kind != TweenSystem::Kind::Call) {
        entry->onComplete = std::move(onComplete);
    }
    return *this;
}

void TweenRef::Kill() {
    if (auto* entry = system ? system->Find(id) : nullptr) {
        // Only marks the entry; it is not removed here.
        entry->dead = true;
    }
}

bool TweenRef::IsActive() const {
    const auto* entry = system ? system->Find(id) : nullptr;
    // An entry whose target is gone does not count as active.
    return entry && entry->target;
}
