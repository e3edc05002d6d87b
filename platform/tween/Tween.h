#pragma once

#include <functional>

#include "platform/engine/Math.h"
#include "platform/tween/TweenRef.h"

class Object;

// Short calls into the running engine's TweenSystem, for game code:
// `Tween::Move(pawn, marker->Position(), 0.25f)`, `Tween::DelayedCall(obj, 1.0f, fn)`.
class Tween {
public:
    // Move the target's world position to `to` over `seconds` (0 applies at once).
    static TweenRef Move(Object* target, Vec3 to, float seconds);
    // Change the target's local scale to `to` over `seconds` (0 applies at once).
    static TweenRef Scale(Object* target, Vec3 to, float seconds);
    // Run a number from `from` to `to` over `seconds`, handing each value to onValue.
    static TweenRef Value(Object* target, float from, float to, float seconds,
                          std::function<void(float)> onValue);
    // Call a function `seconds` from now, unless the target is destroyed before.
    static TweenRef DelayedCall(Object* target, float seconds, std::function<void()> call);
    // Stop every tween and delayed call on the target; returns how many were stopped.
    static int KillAll(const Object* target);
    // Stop every tween and delayed call of the game.
    static void KillAll();
};
