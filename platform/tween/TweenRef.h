#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/engine/Handle.h"
#include "platform/tween/Ease.h"

class TweenSystem;

// How a tween with several loops repeats: from the start each time, or back and forth.
enum class LoopType { Restart, PingPong };

// A light reference to one running tween or delayed call, for setting it up fluently:
// `Tween::Scale(obj, Vec3::One(1.2f), 0.275f).SetEase(Ease::Punch)`. Once the tween has
// ended or been killed, or the engine is gone, every call on it does nothing.
class TweenRef {
public:
    TweenRef() = default;
    TweenRef(Handle<TweenSystem> system, std::uint64_t id) : system(std::move(system)), id(id) {}

    // Choose the ease (Linear by default).
    TweenRef& SetEase(Ease ease);
    // Play this many legs in all (-1 for ever); with PingPong every second leg runs backwards.
    TweenRef& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Advance with real time, so that a pause (time scale 0) does not stop it.
    TweenRef& SetIgnoreTimeScale(bool ignore = true);
    // Call a function after every update of the tween.
    TweenRef& SetOnUpdate(std::function<void()> onUpdate);
    // Call a function once when the tween reaches its end (not when killed; not for delayed
    // calls, whose call is fixed when they are made).
    TweenRef& SetOnComplete(std::function<void()> onComplete);
    // Stop the tween where it is; no completion call.
    void Kill();
    // Whether the tween is still running or pending.
    bool IsActive() const;

private:
    Handle<TweenSystem> system;
    std::uint64_t id = 0;
};
