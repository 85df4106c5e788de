// What scripted runs see of the screens: the "ui:<ViewClass>/<child path>" tap target (the screen
// centre of that widget of the shown view of that class; no path means the view itself) and the
// dump's "uiStack" section. Installed when the layer loads; it changes nothing in the kit.
//
// "uiStack" is an array, bottom of the stack first, of
//     {"view": "HomeView", "shown": true, "layer": "SceneLayer", "sortingOrder": 0}
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Math.h"

class UIHarnessHooks {
public:
    static void Install();
    // The engine screen point of a "ui:" target's rest, or nullopt with `why` saying what is missing.
    static std::optional<engine::Vec2> Resolve(const std::string& rest, std::string& why);
    static nlohmann::json StackSection();
};
