// Test components for template tests: one field of every kind the reader offers, references, and a
// record of what Awake saw (to prove the tree is complete before anything wakes).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"

namespace vt_test {

enum class ProbeMode { Slow, Fast };

class TplProbe : public engine::Behaviour {
    VT_COMPONENT(TplProbe)
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    double big = 0;
    std::string label;
    engine::Vec2 v2;
    engine::Vec3 v3;
    engine::Vec4 v4;
    engine::Color color;
    engine::Rect rect;
    std::vector<std::string> names;
    std::vector<float> floats;
    std::vector<int> ints;
    std::vector<engine::Vec2> points;
    ProbeMode mode = ProbeMode::Slow;
    std::string clip;
    std::shared_ptr<engine::Sprite> sprite;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    engine::Ref<engine::GameObject> target;
    engine::Ref<TplProbe> peer;
    std::vector<engine::Ref<TplProbe>> peers;
    std::vector<engine::Ref<engine::GameObject>> objects;

    bool awoke = false;
    bool awakeSawTarget = false;
    std::string awakeLabel;
    void Awake() override {
        awoke = true;
        awakeSawTarget = static_cast<bool>(target);
        awakeLabel = label;
    }
};

} // namespace vt_test
