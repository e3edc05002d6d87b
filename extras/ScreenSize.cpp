#include "extras/ScreenSize.h"

#include "platform/engine/Engine.h"

namespace {

// The world point at the top-right corner of the main camera's view; the origin with no engine.
Vec3 TopRight() {
    if (!Engine::HasCurrent()) {
        return {};
    }
    return Engine::Current().MainCamera().ViewportToWorld({1, 1, 0});
}

}  // namespace

float ScreenSize::GetScreenToWorldHeight() {
    return TopRight().y * 2;
}

float ScreenSize::GetScreenToWorldWidth() {
    return TopRight().x * 2;
}
