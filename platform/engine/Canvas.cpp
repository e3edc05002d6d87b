/*
 * Maps pixels and points to canvas units, whose origin is the screen's centre with y up; each
 * conversion goes through Scale.
 */
#include "platform/engine/Canvas.h"

#include <algorithm>

void Canvas::SetScreenSize(int width, int height) {
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
}

float Canvas::Scale() const {
    // The smaller ratio lets the whole reference area fit; along the other axis VisibleSize
    // exceeds the reference.
    return std::min(screenWidth / referenceWidth, screenHeight / referenceHeight);
}

[[gnu::hot]] Vec2 Canvas::ScreenToCanvas(Vec2 pixel) const {
    const float scale = Scale();
    return {(pixel.x - screenWidth / 2.f) / scale, (screenHeight / 2.f - pixel.y) / scale};
}

Vec2 Canvas::CanvasToScreen(Vec2 point) const {
    const float scale = Scale();
    return {screenWidth / 2.f + point.x * scale, screenHeight / 2.f - point.y * scale};
}

[[gnu::hot]] Vec2 Canvas::VisibleSize() const {
    const float scale = Scale();
    return {screenWidth / scale, screenHeight / scale};
}

void Canvas::SetPixelsPerPoint(float pixels) {
    // Values outside 0.5 to 8, and NaN, become 1, which keeps the division in CanvasToPoints
    // valid.
    pixelsPerPoint = pixels >= 0.5f && pixels <= 8 ? pixels : 1;
}

float Canvas::PointsToCanvas(float points) const {
    // At 3 pixels per point and scale 2, 10 points make 15 units.
    return points * pixelsPerPoint / Scale();
}

float Canvas::CanvasToPoints(float units) const {
    return units * Scale() / pixelsPerPoint;
}
