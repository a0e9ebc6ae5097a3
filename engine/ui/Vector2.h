/*
 * Plain float vectors in two and three dimensions, with component-wise arithmetic, lengths and
 * interpolation. The compound operators are built on the plain ones and the clamped Lerp on
 * LerpUnclamped, so a change to the basic form carries over to the other. What depends on a square
 * root or on clamping is not constexpr; the rest is.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor gives infinities or NaN, so a caller that may have one tests it first, as
    // Normalized does.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }
    // Compares the components exactly, with no tolerance, so results that were rounded differently
    // can be unequal. A NaN component makes a vector unequal even to itself.
    constexpr bool operator==(const Vector2&) const = default;

    // Component-wise product (scaling by another vector).
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // For example, (1, 2) and (3, 4) give 3 + 8 = 11, and perpendicular vectors give 0.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    // t is clamped to 0..1.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    // A t outside 0..1 runs past the end points: from 10 to 20, t = 1.5 gives 25.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }

    float Length() const { return std::sqrt(x * x + y * y); }
    // The zero vector stays zero.
    Vector2 Normalized() const;
};

// A free function, because a member operator would need the vector as its left operand.
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0) : x(x), y(y), z(z) {}
    // Explicit, so that a Vector2 does not turn into a Vector3 unnoticed, for instance when
    // choosing between the free Lerp overloads below.
    constexpr explicit Vector3(Vector2 v, float z = 0) : x(v.x), y(v.y), z(z) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    // Drops z, so converting the result back to a Vector3 gives z = 0 unless a z is passed.
    constexpr Vector2 XY() const { return {x, y}; }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    // t is clamped to 0..1.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // A zero vector comes back as zero, not as NaN components.
    Vector3 Normalized() const;
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// Free forms of the clamped interpolation, for generic tweening code.
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return Vector2::Lerp(a, b, t);
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return Vector3::Lerp(a, b, t);
}

} // namespace engine
