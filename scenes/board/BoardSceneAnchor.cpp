#include "scenes/board/BoardSceneAnchor.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

Vec2 BoardSceneAnchor::CanvasPointOf(Engine& engine, const Vec3& world) {
    return engine.GetCanvas().ScreenToCanvas(engine.MainCamera().WorldToScreen(world));
}

void BoardSceneAnchor::Update() {
    const Vec2 point = CanvasPointOf(GetEngine(), world);
    Owner()->localPosition = {point.x, point.y, 0};
}
