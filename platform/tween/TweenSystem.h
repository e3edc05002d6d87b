#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenRef.h"

class Engine;
class Object;

// Runs the tweens and delayed calls once per frame, after the routines. Each is bound to a
// target object and never runs again once that object is destroyed. They advance with game
// time (time scale 0 stops them) unless set to ignore the time scale. A tween created during
// a frame starts counting from that frame's time, as a routine's wait does. Callbacks may
// create and kill tweens freely: new ones wait in a side list until the frame's pass is over.
class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Advance every tween and delayed call by this frame's time.
    void Tick(Engine& engine) override;

    // Move the target's world position to `to` over `seconds`.
    TweenRef Move(Object* target, Vec3 to, float seconds);
    // Change the target's local scale to `to` over `seconds`.
    TweenRef Scale(Object* target, Vec3 to, float seconds);
    // Run a number from `from` to `to` over `seconds`, handing each value to onValue.
    TweenRef Value(Object* target, float from, float to, float seconds,
                   std::function<void(float)> onValue);
    // Call a function once, `seconds` from now, unless the target is gone by then.
    TweenRef DelayedCall(Object* target, float seconds, std::function<void()> call);

    // Stop every tween and delayed call on the target; returns how many were stopped.
    int Kill(const Object* target);
    // Stop every tween and delayed call.
    void KillAll();

    // How many tweens and delayed calls are running or pending.
    std::size_t ActiveCount() const;
    // Whether anything is running or pending on the target.
    bool IsTweening(const Object* target) const;
    // Whether anything is running or pending on any of the targets (sorted by address), in
    // one pass over the tweens.
    bool IsTweeningAny(const std::vector<const Object*>& sortedTargets) const;

private:
    friend class TweenRef;

    enum class Kind : std::uint8_t { Move, Scale, Value, Call };

    struct Entry {
        std::uint64_t id = 0;
        Handle<Object> target;
        const Object* address = nullptr;
        Kind kind = Kind::Call;
        Ease ease = Ease::Linear;
        LoopType loopType = LoopType::Restart;
        bool ignoreTimeScale = false;
        bool dead = false;
        // A zero-length tween already applied; only its completion call is left.
        bool appliedAtOnce = false;
        int loops = 1;
        double startTime = 0;
        float duration = 0;
        Vec3 from;
        Vec3 to;
        std::function<void(float)> onValue;
        std::function<void()> onUpdate;
        // Counts SetOnUpdate calls, so a callback that replaced itself is not put back.
        std::uint32_t updateSerial = 0;
        // For a delayed call, the call itself.
        std::function<void()> onComplete;
    };

    TweenRef Add(Entry entry, Object* target);
    Entry* Find(std::uint64_t id);
    const Entry* Find(std::uint64_t id) const;
    double Now(const Entry& entry) const;
    void Advance(Entry& entry);
    static void Apply(Entry& entry, Object& object, float share);
    static void ApplyAtOnce(Entry& entry);

    Engine& engine;
    std::vector<Entry> entries;
    // Created while the frame's pass runs; joins `entries` after it.
    std::vector<Entry> incoming;
    std::uint64_t nextId = 1;
    bool ticking = false;
    // Read by TweenRefs, so that one kept past the engine's end does nothing.
    LifeToken alive = std::make_shared<bool>(true);
};
