/*
 * Start and Update both lead to Fit, which centres the main camera on the area, sizes it, and
 * records the screen size that Update compares against.
 */
#include "extras/BoardSceneCamera.h"

#include "platform/engine/Engine.h"

float BoardSceneCamera::FittedSize(Vec2 area, float screenAspect) {
    float areaAspect = area.x / area.y;
    if (screenAspect >= areaAspect) {
        return area.y * 0.5f;
    }
    // Width is the limit here: a 9 x 9 area at aspect 0.5 gives 1 / 0.5 * 4.5 = 9, a view 18 high
    // and 9 wide.
    return (areaAspect / screenAspect) * (area.y * 0.5f);
}

void BoardSceneCamera::Start() {
    Fit();
}

void BoardSceneCamera::Update() {
    const Camera& camera = GetEngine().MainCamera();
    if (camera.ScreenWidth() != fittedWidth || camera.ScreenHeight() != fittedHeight) {
        Fit();
    }
}

void BoardSceneCamera::Fit() {
    Camera& camera = GetEngine().MainCamera();
    fittedWidth = camera.ScreenWidth();
    fittedHeight = camera.ScreenHeight();
    if (fittedWidth <= 0 || fittedHeight <= 0) {
        return;
    }
    camera.orthographicSize = FittedSize(area, camera.Aspect());
    camera.position.x = centre.x;
    camera.position.y = centre.y;
}
