/*
 * Connects the open views to the engine's scripted runs and state dump. Static initialisation
 * registers two callbacks, and each asks App::UI() for the kit when it is called, so registration
 * does not need a running kit. Both callbacks work from the kit's stack and only read it.
 */
#include "framework/ui/UIHarnessHooks.h"

#include "engine/harness/ScriptTargets.h"
#include "engine/harness/StateDump.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"

namespace {
// The constant exists for the side effect of its initialiser, which registers the hooks without
// any explicit call.
[[maybe_unused]] const bool kInstalled = [] {
    UIHarnessHooks::Install();
    return true;
}();
} // namespace

void UIHarnessHooks::Install() {
    engine::ScriptTargets::SetResolver("ui", &UIHarnessHooks::Resolve);
    engine::StateDump::AddSection("uiStack", &UIHarnessHooks::StackSection);
}

std::optional<engine::Vec2> UIHarnessHooks::Resolve(const std::string& rest, std::string& why) {
    UIKit* kit = App::UI();
    if (!kit) {
        why = "no UI kit is running";
        return std::nullopt;
    }
    // "HomeView/root/btn" splits at the first slash into "HomeView" and "root/btn". Without a
    // slash, substr takes the whole text as the view name and the child path stays empty.
    size_t slash = rest.find('/');
    std::string viewName = rest.substr(0, slash);
    std::string childPath = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    UIBase* view = nullptr;
    // Stack() returns a new vector on each call, so one copy is kept for rbegin and rend to belong
    // to the same container.
    auto stack = kit->Stack();
    for (auto t = stack.rbegin(); t != stack.rend() && !view; ++t)
        if (UIBase* v = kit->GetUI(*t); v && viewName == v->TypeName()) view = v;
    if (!view) {
        why = "no view " + viewName + " is open";
        return std::nullopt;
    }
    // A view kept on the stack but covered by another is reported as hidden, not as missing.
    if (!view->gameObject()->activeInHierarchy()) {
        why = "the view " + viewName + " is hidden";
        return std::nullopt;
    }
    engine::Transform* t = childPath.empty() ? view->transform() : view->FindChild(childPath);
    if (!t) {
        why = viewName + " has no child " + childPath;
        return std::nullopt;
    }
    if (!t->gameObject()->activeInHierarchy()) {
        why = viewName + "/" + childPath + " is not active";
        return std::nullopt;
    }
    // The screen centre is computed from a rectangle, so a plain Transform is turned down with its
    // own reason.
    auto* rect = dynamic_cast<engine::RectTransform*>(t);
    if (!rect) {
        why = viewName + "/" + childPath + " is not a UI rectangle";
        return std::nullopt;
    }
    return engine::RectTransformUtility::ScreenCenterOf(rect);
}

nlohmann::json UIHarnessHooks::StackSection() {
    nlohmann::json out = nlohmann::json::array();
    UIKit* kit = App::UI();
    // Without a kit the section is an empty array, so readers of the dump find the same type
    // either way.
    if (!kit) return out;
    for (auto type : kit->Stack()) {
        UIBase* v = kit->GetUI(type);
        if (!v) continue;
        auto* canvas = v->gameObject()->GetComponent<engine::Canvas>();
        out.push_back({{"view", v->TypeName()},
                       {"shown", v->gameObject()->activeInHierarchy()},
                       {"layer", UILayerName(v->Layer)},
                       {"sortingOrder", canvas ? canvas->sortingOrder : 0}});
    }
    return out;
}
