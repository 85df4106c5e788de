// A keyframed curve (time, value, in and out tangents) evaluated with cubic Hermite segments, in the
// shape of the well-known model. Used as template data (a pointer's swing ease, fly paths) and as a
// tween ease. Outside its keys it holds the first or last value; there are no wrap modes.
#pragma once
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: slow in, slow out.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    // Inserts in time order; a key at a time that exists replaces it. Returns its index.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> _keys; // sorted by time
};

} // namespace engine
