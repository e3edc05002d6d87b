#pragma once

#include "platform/engine/Math.h"

// The interface canvas: a 540 x 960 reference area, scaled uniformly to fit the screen and
// centred on it. Canvas units have the origin at the centre and y pointing up.
class Canvas {
public:
    static constexpr float referenceWidth = 540;
    static constexpr float referenceHeight = 960;

    // Screen size in pixels (set by the driver).
    void SetScreenSize(int width, int height);
    // Screen size in pixels.
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    // Screen pixels per canvas unit.
    float Scale() const;
    // Canvas point under a screen pixel (origin top-left, y down).
    Vec2 ScreenToCanvas(Vec2 pixel) const;
    // Screen pixel of a canvas point.
    Vec2 CanvasToScreen(Vec2 point) const;
    // The visible canvas area: the reference area widened or heightened to the screen.
    Vec2 VisibleSize() const;

    // Least width and height of a tap area, in points.
    static constexpr float leastTapPoints = 44;
    // Screen pixels per point: the display's density (the browser's device pixel ratio, the
    // display's DPI over 96 on the desktop); set by the driver.
    void SetPixelsPerPoint(float pixels);
    float PixelsPerPoint() const { return pixelsPerPoint; }
    // Canvas units that span this many points on the screen.
    float PointsToCanvas(float points) const;
    // Points that this many canvas units span on the screen.
    float CanvasToPoints(float units) const;

private:
    int screenWidth = 540;
    int screenHeight = 960;
    float pixelsPerPoint = 1;
};
