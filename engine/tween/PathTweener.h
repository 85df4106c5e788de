// Moves a point along waypoints at constant speed: the current value (read at the first update)
// and then each waypoint, in straight segments or through a Catmull-Rom curve sampled finely.
#pragma once
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

class PathTweener : public TweenCore {
public:
    std::function<Vec3()> getter;
    std::function<void(Vec3)> setter;
    std::vector<Vec3> waypoints;
    PathType pathType = PathType::Linear;
    // Samples per curve segment of a Catmull-Rom path.
    static constexpr int Resolution = 10;

    // The point at `fraction` (0..1) of the path's length; for tests and for RenderAt.
    Vec3 PointAt(float fraction) const;

protected:
    void Startup() override;
    void RenderAt(float k) override;

private:
    std::vector<Vec3> _points;     // the polyline walked
    std::vector<float> _distances; // length from the start to each point
};

} // namespace engine::detail
