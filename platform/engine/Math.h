#pragma once

#include <cmath>

// A point or size on the screen or in the interface canvas.
struct Vec2 {
    float x = 0;
    float y = 0;
};

// A position, offset or scale in the world (x right, y up, z depth).
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    // Every axis set to the same value.
    static Vec3 One(float v) { return {v, v, v}; }

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Axis-by-axis product, as scales combine.
    Vec3 Scaled(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    bool operator==(const Vec3& o) const = default;

    // Squared length over all three axes.
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
};

// Linear interpolation between two vectors, t in 0..1 (not clamped).
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

// A colour with straight alpha, each channel 0..1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static Color White() { return {1, 1, 1, 1}; }
    // A colour from 0..255 channels.
    static Color Rgb(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    bool operator==(const Color& o) const = default;
};

// An axis-aligned rectangle given by its centre and full size.
struct Rect {
    Vec2 center;
    Vec2 size;

    float Left() const { return center.x - size.x / 2; }
    float Right() const { return center.x + size.x / 2; }
    float Bottom() const { return center.y - size.y / 2; }
    float Top() const { return center.y + size.y / 2; }
    // Whether a point lies inside or on the border.
    bool Contains(Vec2 p) const {
        return p.x >= Left() && p.x <= Right() && p.y >= Bottom() && p.y <= Top();
    }
};
