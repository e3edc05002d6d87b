/*
 * Forwards each static call to the TweenSystem of the current engine, so game code needs no
 * reference to either. No state is kept here; the returned TweenRef is the way to adjust or stop a
 * single tween.
 */
#include "platform/tween/Tween.h"

#include "platform/engine/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace {
// Looked up on every call, so nothing here holds on to a system from an earlier engine.
TweenSystem& Tweens() {
    return Engine::Current().System<TweenSystem>();
}
}  // namespace

TweenRef Tween::Move(Object* target, Vec3 to, float seconds) {
    return Tweens().Move(target, to, seconds);
}

TweenRef Tween::Scale(Object* target, Vec3 to, float seconds) {
    return Tweens().Scale(target, to, seconds);
}

TweenRef Tween::Value(Object* target, float from, float to, float seconds,
                      std::function<void(float)> onValue) {
    return Tweens().Value(target, from, to, seconds, std::move(onValue));
}

TweenRef Tween::DelayedCall(Object* target, float seconds, std::function<void()> call) {
    return Tweens().DelayedCall(target, seconds, std::move(call));
}

int Tween::KillAll(const Object* target) {
    return Tweens().Kill(target);
}

void Tween::KillAll() {
    Tweens().KillAll();
}
