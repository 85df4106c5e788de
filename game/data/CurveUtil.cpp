/*
 * Samples Bezier curves into point lists. The path builders only choose a middle control point and
 * pass three controls to GetBezierPoints, which does all the evaluation.
 */
#include "game/data/CurveUtil.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "game/data/RandomUtil.h"

using engine::Vec3;

std::vector<Vec3> CurveUtil::GetBezierPoints(const std::vector<Vec3>& controls, int n,
                                             std::vector<Vec3>* buffer) {
    // At least two points keep the divisor n - 1 below from being zero.
    if (n < 2) n = 2;
    std::vector<Vec3> local;
    std::vector<Vec3>& out = (buffer && static_cast<int>(buffer->size()) >= n) ? *buffer : local;
    if (&out == &local) local.resize(n);
    const int degree = static_cast<int>(controls.size()) - 1;
    for (int i = 0; i < n; ++i) {
        // Without control points every sample is the zero vector.
        if (degree < 0) {
            out[i] = Vec3{};
            continue;
        }
        const double t = static_cast<double>(i) / (n - 1);
        double x = 0, y = 0, z = 0;
        double binom = 1; // C(degree, k), built up term by term
        for (int k = 0; k <= degree; ++k) {
            // For degree 2 this yields 1, 2, 1: first 1 * 2 / 1, then 2 * 1 / 2.
            if (k > 0) binom = binom * (degree - k + 1) / k;
            const double w = binom * std::pow(t, k) * std::pow(1 - t, degree - k);
            x += w * controls[k].x;
            y += w * controls[k].y;
            z += w * controls[k].z;
        }
        out[i] = Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }
    // Returned by value, so a caller's buffer is filled and also copied.
    return out;
}

std::vector<Vec3> CurveUtil::GetFlyPath(Vec3 start, Vec3 end, bool flip, int n) {
    // From (0,0) to (4,2) the middle is (4,0), or (0,2) when flipped; unflipped, the curve passes
    // (3, 0.5) at t = 0.5.
    Vec3 mid = flip ? Vec3(start.x, end.y, start.z) : Vec3(end.x, start.y, start.z);
    return GetBezierPoints({start, mid, end}, n);
}

std::vector<Vec3> CurveUtil::GetFlyPath(const engine::Transform* start, Vec3 end, bool flip, int n) {
    return GetFlyPath(start ? start->position() : Vec3{}, end, flip, n);
}

std::vector<Vec3> CurveUtil::GetBezierPointsRandom(Vec3 start, Vec3 end, float, int n) {
    Vec3 d = end - start;
    Vec3 mid = (start + end) * 0.5f;
    auto jitter = [](float span) {
        // A span of 4 gives offsets from -2 to 2, which keeps the middle point inside the box
        // spanned by start and end.
        float h = std::fabs(span) / 2;
        return RandomUtil::Range(-h, h);
    };
    mid += Vec3(jitter(d.x), jitter(d.y), jitter(d.z));
    return GetBezierPoints({start, mid, end}, n);
}
