// What scripted runs see of the screens: the "ui:<ViewClass>/<child path>" tap target (the screen
// centre of that widget of the shown view of that class; no path means the view itself) and the
// dump's "uiStack", "ui" and "settings" sections. Installed when the layer loads; it changes nothing
// in the kit. A target resolves only where it is drawn with a size on the screen and not faded out;
// a button or toggle also only where a finger would press it: interactable and not covered by another
// graphic. Otherwise `why` says which.
//
// "uiStack" is an array, bottom of the stack first, of
//     {"view": "HomeView", "shown": true, "layer": "SceneLayer", "sortingOrder": 0}
// "ui" is an array with one entry per shown view, bottom first:
//     {"view": "HomeView", "widgets": [{"path": "root/.../btn_play", "kind": "button", "active": true,
//      "interactable": true, "rect": [x, y, w, h]}, ...]}
// listing its buttons, toggles (with "isOn") and texts (with "text"; "interactable" false), inactive
// ones too. "path" is the child path a "ui:" target names; "rect" is the screen box in script pixels
// (origin top-left). "settings" is every stored value by key.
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
    static nlohmann::json WidgetsSection();
};
