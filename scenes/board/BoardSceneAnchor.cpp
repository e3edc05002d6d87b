/*
 * Pins a control to a world point by projecting that point through the main camera into canvas
 * units. Update compares the projection's inputs with those of the last placement, so a still view
 * costs only the comparison.
 */
#include "scenes/board/BoardSceneAnchor.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

[[gnu::hot]] Vec2 BoardSceneAnchor::CanvasPointOf(Engine& engine, const Vec3& world) {
    return engine.GetCanvas().ScreenToCanvas(engine.MainCamera().WorldToScreen(world));
}

[[gnu::hot]] void BoardSceneAnchor::Update() {
    Engine& engine = GetEngine();
    const Camera& camera = engine.MainCamera();
    const Canvas& canvas = engine.GetCanvas();
    const Inputs now{world,
                     camera.position,
                     camera.orthographicSize,
                     camera.ScreenWidth(),
                     camera.ScreenHeight(),
                     canvas.ScreenWidth(),
                     canvas.ScreenHeight()};
    // Comparing with placedAt catches a control moved by something else while the inputs stayed
    // equal.
    if (placed && now == placedFrom && Owner()->localPosition == placedAt) {
        return;
    }
    const Vec2 point = CanvasPointOf(engine, world);
    Owner()->localPosition = {point.x, point.y, 0};
    placed = true;
    placedFrom = now;
    placedAt = Owner()->localPosition;
}
