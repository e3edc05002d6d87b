/*
 * Converts between world, view and pixel coordinates around the camera's position, flipping y
 * because pixel rows count downwards.
 */
#include "platform/engine/Camera.h"

void Camera::SetScreenSize(int width, int height) {
    // At least 1, since Aspect divides by the height and ScreenToWorld by a scale derived from it.
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
}

Vec3 Camera::ScreenToWorld(Vec2 pixel) const {
    const float ppu = PixelsPerUnit();
    // With a 540 x 960 screen and orthographicSize 5, a unit is 96 pixels, so pixel (0, 0) lies
    // 2.8125 left of and 5 above the centre.
    return {position.x + (pixel.x - screenWidth / 2.f) / ppu,
            position.y + (screenHeight / 2.f - pixel.y) / ppu, 0};
}

[[gnu::hot]] Vec2 Camera::WorldToScreen(const Vec3& world) const {
    const float ppu = PixelsPerUnit();
    return {screenWidth / 2.f + (world.x - position.x) * ppu,
            screenHeight / 2.f - (world.y - position.y) * ppu};
}

Vec3 Camera::ViewportToWorld(const Vec3& view) const {
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * Aspect();
    return {position.x + (view.x * 2 - 1) * halfWidth, position.y + (view.y * 2 - 1) * halfHeight,
            position.z + view.z};
}
