// Helpers for tests that walk a view template built dormant: whether an object is shown by the
// template's own active flags, and an object's rectangle in canvas units.
#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace templatewalk {

// Shown when it and every parent up to the template's root are active.
inline bool Shown(const engine::GameObject* go, const engine::GameObject* root) {
    for (const engine::Transform* t = go->transform(); t; t = t->parent()) {
        if (!t->gameObject()->activeSelf()) return false;
        if (t->gameObject() == root) return true;
    }
    return true;
}

inline engine::Rect WorldRect(const engine::RectTransform* rt) {
    engine::Vec3 c[4];
    rt->GetWorldCorners(c);
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return {x0, y0, x1 - x0, y1 - y0};
}

// The smallest rectangle holding both.
inline engine::Rect Union(engine::Rect a, engine::Rect b) {
    const float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

// The addresses of the view templates in the given folders below Prefab/, sorted.
inline std::vector<std::string> TemplateAddresses(std::initializer_list<const char*> folders) {
    std::vector<std::string> out;
    for (const char* folder : folders) {
        const std::filesystem::path dir =
            std::filesystem::path(VT_SOURCE_DIR) / "content/VantorelleGame/Bundles/Prefab" / folder;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".prefab")
                out.push_back(std::string("Assets/VantorelleGame/Bundles/Prefab/") + folder + "/" +
                              e.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace templatewalk
