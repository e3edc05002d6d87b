#pragma once

#include "platform/engine/Math.h"

// The main camera: orthographic, looking down the z axis at the world.
class Camera {
public:
    // Centre of the view in the world.
    Vec3 position{0, 0, -10};
    // Half the visible height in world units.
    float orthographicSize = 5;
    // Colour behind everything.
    Color background = Color::Rgb(30, 30, 40);

    // Screen size in pixels (set by the driver).
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    // Width over height of the screen.
    float Aspect() const { return static_cast<float>(screenWidth) / screenHeight; }

    // World point at a screen pixel (origin top-left, y down); z is 0.
    Vec3 ScreenToWorld(Vec2 pixel) const;
    // Screen pixel of a world point.
    Vec2 WorldToScreen(const Vec3& world) const;
    // World point at view coordinates (0,0 bottom-left to 1,1 top-right) and depth z.
    Vec3 ViewportToWorld(const Vec3& view) const;
    // Pixels per world unit at the current size.
    float PixelsPerUnit() const { return screenHeight / (2 * orthographicSize); }

private:
    int screenWidth = 540;
    int screenHeight = 960;
};
