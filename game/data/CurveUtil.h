// Bezier sampling for the fly paths of collected items and coins: any-degree curves in Bernstein
// form, the two-segment "level then turn" path, and a randomly bent quadratic. Pure maths.
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

class CurveUtil {
public:
    // n points (n >= 2) at t = i/(n-1). A buffer with at least n points is filled and returned
    // (later elements untouched); otherwise a new vector of n points.
    static std::vector<engine::Vec3> GetBezierPoints(const std::vector<engine::Vec3>& controls, int n,
                                                     std::vector<engine::Vec3>* buffer = nullptr);
    // Quadratic through (end.x, start.y, start.z), or (start.x, end.y, start.z) when flipped.
    static std::vector<engine::Vec3> GetFlyPath(engine::Vec3 start, engine::Vec3 end, bool flip, int n);
    static std::vector<engine::Vec3> GetFlyPath(const engine::Transform* start, engine::Vec3 end, bool flip,
                                                int n);
    // Middle control point: the midpoint plus a uniform offset within half of each axis's span.
    static std::vector<engine::Vec3> GetBezierPointsRandom(engine::Vec3 start, engine::Vec3 end, float random,
                                                           int n);
};
