/*
 * Builds, combines, applies and inverts 4x4 matrices, and reads colours from hex text. Points are
 * column vectors, so translation sits in the last column and in a product the right-hand matrix
 * acts first. The builders start from the identity and write only the entries that differ.
 */
#include "engine/core/Math.h"

#include <cstdlib>
#include <cstring>

namespace engine {

// "#ff8000" gives 255/255, 128/255 and 0, with alpha 1 because there is no fourth pair.
Color Color::FromHex(const char* hex) {
    if (!hex || hex[0] != '#') return White();
    size_t n = std::strlen(hex + 1);
    if (n != 6 && n != 8) return White();
    auto byte = [&](int i) {
        char buf[3] = {hex[1 + i * 2], hex[2 + i * 2], 0};
        return static_cast<float>(std::strtol(buf, nullptr, 16)) / 255.f;
    };
    return {byte(0), byte(1), byte(2), n == 8 ? byte(3) : 1.f};
}

// Scales, then rotates about Z, then translates. With t = (5,0,0), 90 degrees and scale (2,1,1),
// the point (1,0,0) lands at about (5,2,0).
Mat4 Mat4::TRS(Vec3 t, float rotZDegrees, Vec3 s) {
    Mat4 r;
    float c = std::cos(rotZDegrees * Mathf::Deg2Rad), sn = std::sin(rotZDegrees * Mathf::Deg2Rad);
    r.At(0, 0) = c * s.x;
    r.At(1, 0) = sn * s.x;
    r.At(0, 1) = -sn * s.y;
    r.At(1, 1) = c * s.y;
    r.At(2, 2) = s.z;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

// Maps each range to -1..1, with the view looking along -z: z = -n gives -1 and z = -f gives 1.
// Opposite bounds must differ.
Mat4 Mat4::Ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.At(0, 0) = 2.f / (r - l);
    o.At(1, 1) = 2.f / (t - b);
    o.At(2, 2) = -2.f / (f - n);
    o.At(0, 3) = -(r + l) / (r - l);
    o.At(1, 3) = -(t + b) / (t - b);
    o.At(2, 3) = -(f + n) / (f - n);
    return o;
}

// The bottom row puts -z into w for the divide in MultiplyPoint. With n = 1 and f = 3, z = -1
// gives -1/1 = -1 and z = -3 gives 3/3 = 1.
Mat4 Mat4::Perspective(float fov, float aspect, float n, float f) {
    Mat4 p;
    float ty = 1.f / std::tan(fov * Mathf::Deg2Rad / 2.f);
    p.At(0, 0) = ty / aspect;
    p.At(1, 1) = ty;
    p.At(2, 2) = -(f + n) / (f - n);
    p.At(2, 3) = -2.f * f * n / (f - n);
    p.At(3, 2) = -1.f;
    p.At(3, 3) = 0.f;
    return p;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, col);
            r.At(row, col) = s;
        }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
    float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
    float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
    float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    // Keeps the divide from hitting zero for points in the camera plane.
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    return {x / w, y / w, z / w};
}

Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

// The left half starts as this matrix and the right half as the identity; reducing the left to the
// identity leaves the inverse on the right. A singular matrix, such as one with a zero scale,
// returns the identity, which callers cannot tell from a real result.
Mat4 Mat4::Inverse() const {
    // Gauss-Jordan on a copy; the matrices here are small and well conditioned.
    float a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = At(r, c);
            a[r][c + 4] = r == c ? 1.f : 0.f;
        }
    for (int c = 0; c < 4; ++c) {
        int piv = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
        if (std::fabs(a[piv][c]) < 1e-12f) return Identity();
        if (piv != c)
            for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[piv][k]);
        // Copied first, because the loop overwrites the pivot itself; `f` below is kept for the
        // same reason.
        float d = a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] /= d;
        for (int r = 0; r < 4; ++r)
            if (r != c) {
                float f = a[r][c];
                for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
            }
    }
    Mat4 inv;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) inv.At(r, c) = a[r][c + 4];
    return inv;
}

} // namespace engine
