/*
 * Flattens a path into points with running lengths in Startup, then places the value by distance
 * travelled, not by segment number. This keeps the speed even when waypoints are unevenly spaced.
 * Startup has to run before RenderAt, since PointAt works only from those two lists.
 */
#include "engine/tween/PathTweener.h"

#include <algorithm>

namespace engine::detail {

namespace {
// Passes through p1 at t 0 and p2 at t 1; p0 and p3 only shape the bend.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}
} // namespace

void PathTweener::Startup() {
    std::vector<Vec3> control;
    control.reserve(waypoints.size() + 1);
    control.push_back(getter ? getter() : Vec3{});
    control.insert(control.end(), waypoints.begin(), waypoints.end());
    _points.clear();
    if (pathType == PathType::CatmullRom && control.size() > 2) {
        size_t n = control.size();
        _points.push_back(control[0]);
        for (size_t i = 0; i + 1 < n; ++i) {
            // The ends repeat their own point as the outer control point.
            Vec3 p0 = control[i == 0 ? 0 : i - 1];
            Vec3 p3 = control[std::min(i + 2, n - 1)];
            // Starts at 1 because sample 0 would repeat the previous segment's end. Three control
            // points give 1 + 2 * 10 = 21 points.
            for (int k = 1; k <= Resolution; ++k)
                _points.push_back(
                    CatmullRom(p0, control[i], control[i + 1], p3, static_cast<float>(k) / Resolution));
        }
    } else {
        _points = std::move(control);
    }
    _distances.assign(_points.size(), 0.f);
    for (size_t i = 1; i < _points.size(); ++i)
        _distances[i] = _distances[i - 1] + Vec3::Distance(_points[i - 1], _points[i]);
}

Vec3 PathTweener::PointAt(float fraction) const {
    if (_points.empty()) return {};
    float total = _distances.back();
    if (fraction <= 0) return _points.front();
    if (fraction >= 1 || total <= 0) return _points.back();
    float d = fraction * total;
    // Finds the first point beyond d; as d is above 0, i is at least 1. With distances 0, 3, 4 and
    // fraction 0.5, d is 2, i is 1 and k is 2/3.
    auto it = std::upper_bound(_distances.begin(), _distances.end(), d);
    size_t i = static_cast<size_t>(it - _distances.begin());
    if (i >= _points.size()) return _points.back();
    float segment = _distances[i] - _distances[i - 1];
    float k = segment > 0 ? (d - _distances[i - 1]) / segment : 1.f;
    return Vec3::Lerp(_points[i - 1], _points[i], k);
}

void PathTweener::RenderAt(float k) {
    if (setter) setter(PointAt(k));
}

} // namespace engine::detail
