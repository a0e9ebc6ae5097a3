#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>

// Signed distances to simple shapes (negative inside), in whatever units the point is given in.
// The sprite painter turns them into anti-aliased coverage.
namespace engine::sdf {

struct P {
    float x = 0, y = 0;
};

inline P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
inline float Dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
inline float Length(P a) {
    return std::sqrt(Dot(a, a));
}

inline float Circle(P p, P centre, float radius) {
    return Length(p - centre) - radius;
}

// An ellipse (approximate away from the curve, exact enough for one pixel of anti-aliasing).
inline float Ellipse(P p, P centre, float rx, float ry) {
    const P q{(p.x - centre.x) / rx, (p.y - centre.y) / ry};
    const float k0 = Length(q);
    const float k1 = Length({q.x / rx, q.y / ry});
    return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
}

// A box with rounded corners, given by its centre and half extents.
inline float RoundBox(P p, P centre, P half, float radius) {
    radius = std::min({radius, half.x, half.y});
    const float qx = std::abs(p.x - centre.x) - half.x + radius;
    const float qy = std::abs(p.y - centre.y) - half.y + radius;
    const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A box from its edges (left, top, right, bottom).
inline float Box(P p, float left, float top, float right, float bottom, float radius = 0) {
    return RoundBox(p, {(left + right) / 2, (top + bottom) / 2},
                    {(right - left) / 2, (bottom - top) / 2}, radius);
}

// A segment of the given half-thickness with round caps.
inline float Capsule(P p, P a, P b, float radius) {
    const P pa = p - a, ba = b - a;
    const float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f), 0.0f, 1.0f);
    return Length({pa.x - ba.x * h, pa.y - ba.y * h}) - radius;
}

// A closed polygon (any winding).
template <std::size_t N> float Polygon(P p, const P (&v)[N]) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const P e = v[j] - v[i];
        const P w = p - v[i];
        const float h = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-12f), 0.0f, 1.0f);
        const P b{w.x - e.x * h, w.y - e.y * h};
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

// A five-pointed star with its top point up (y grows downwards), outer radius r; innerRatio
// sets how deep the notches are.
inline float Star5(P p, P centre, float r, float innerRatio) {
    const P k1{0.809016994f, -0.587785252f};
    const P k2{-k1.x, k1.y};
    P q{std::abs(p.x - centre.x), centre.y - p.y};
    float t = 2 * std::max(Dot(k1, q), 0.0f);
    q = {q.x - t * k1.x, q.y - t * k1.y};
    t = 2 * std::max(Dot(k2, q), 0.0f);
    q = {q.x - t * k2.x, q.y - t * k2.y};
    q.x = std::abs(q.x);
    q.y -= r;
    const P ba{innerRatio * -k1.y, innerRatio * k1.x - 1};
    const float h = std::clamp(Dot(q, ba) / Dot(ba, ba), 0.0f, r);
    const float d = Length({q.x - ba.x * h, q.y - ba.y * h});
    return (q.y * ba.x - q.x * ba.y) > 0 ? d : -d;
}

// Shapes combined, and a shape's outline band of the given width (inside its edge).
inline float Union(std::initializer_list<float> distances) {
    return std::min(distances);
}
inline float InnerBand(float distance, float width) {
    return std::abs(distance + width / 2) - width / 2;
}

} // namespace engine::sdf
