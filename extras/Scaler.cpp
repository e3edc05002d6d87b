/*
 * Fits the main camera's orthographic size to the world bounds of the outline sprite, at the start
 * and whenever the screen's pixel size differs from the one Fit last recorded.
 */
#include "extras/Scaler.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"

float Scaler::FittedSize(int screenWidth, int screenHeight, Vec2 outlineSize) {
    const float screenRatio = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    const float outlineRatio = outlineSize.x / outlineSize.y;
    if (screenRatio >= outlineRatio) {
        return outlineSize.y * 0.5f;
    }
    // For a 9 x 9 outline on 1080 x 1920 pixels the ratio is 0.5625, giving 1 / 0.5625 * 4.5 = 8:
    // a view 16 high and exactly 9 wide.
    return (outlineRatio / screenRatio) * (outlineSize.y * 0.5f);
}

void Scaler::Start() {
    Fit();
}

void Scaler::Update() {
    const Camera& camera = GetEngine().MainCamera();
    if (camera.ScreenWidth() != fittedWidth || camera.ScreenHeight() != fittedHeight) {
        Fit();
    }
}

void Scaler::Fit() {
    Camera& camera = GetEngine().MainCamera();
    // Recorded before the checks below, so a failed fit is tried again only when the screen size
    // changes.
    fittedWidth = camera.ScreenWidth();
    fittedHeight = camera.ScreenHeight();
    const SpriteRenderer* sprite = outline.Get();
    const Vec2 size = sprite ? sprite->WorldBounds().size : Vec2{};
    // An outline that is missing or has no area cannot be fitted: the camera stays as it is.
    if (fittedWidth <= 0 || fittedHeight <= 0 || !(size.x > 0) || !(size.y > 0)) {
        // Logged once in the component's lifetime, however often a fit fails.
        if (!reported) {
            reported = true;
            Log::Error(
                "Scaler: the outline is missing or has no area; the camera is left as it is");
        }
        return;
    }
    camera.orthographicSize = FittedSize(fittedWidth, fittedHeight, size);
}
