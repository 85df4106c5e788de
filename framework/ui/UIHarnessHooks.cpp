/*
 * Lets a scripted run tap widgets by name and read the open UI as JSON. Resolve narrows a target
 * step by step, from kit to view to child to rectangle to TakesTaps, and the first step that fails
 * writes the reason and gives no point. The view dumps walk the same kit stack, and WidgetsSection
 * builds its paths with ChildPath in the form that Resolve splits again. The kit is asked for on
 * each call, never held.
 */
#include "framework/ui/UIHarnessHooks.h"

#include "engine/harness/ScriptTargets.h"
#include "engine/harness/StateDump.h"
#include "engine/input/Screen.h"
#include "engine/platform/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"

namespace {
// Runs Install while static objects are initialised, when no kit need exist yet. That is why only
// functions are registered here, and the view functions look the kit up when called.
[[maybe_unused]] const bool kInstalled = [] {
    UIHarnessHooks::Install();
    return true;
}();

// The path of `t` below the view's object, as "ui:" targets name it ("" for the view itself).
std::string ChildPath(const UIBase* view, const engine::Transform* t) {
    // Climbs from `t` and puts each parent's name in front: btn_play, then root/btn_play, stopping
    // at the view. Siblings with the same name get the same path.
    std::string path;
    for (; t && t != view->transform(); t = t->parent())
        path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
    return path;
}

// A screen box in the script's convention: [x, y, w, h], origin top-left.
nlohmann::json ScriptRect(const engine::Rect& r) {
    // Engine boxes start at the bottom edge with y upwards, so the top-left corner is at yMax: y
    // 100 and height 40 pass 140 on for conversion. Width and height go out unchanged.
    engine::Vec2 topLeft = engine::ScriptTargets::ToScriptPoint({r.x, r.yMax()});
    return {topLeft.x, topLeft.y, r.width, r.height};
}

// The views of the stack that show, bottom first.
template <class F> void ForEachShownView(F&& f) {
    UIKit* kit = App::UI();
    if (!kit) return;
    for (auto type : kit->Stack())
        if (UIBase* v = kit->GetUI(type); v && v->gameObject()->activeInHierarchy()) f(v);
}

// Whether a tap at the widget's centre reaches it; `why` says what stands in the way.
bool TakesTaps(const engine::RectTransform* rect, engine::Vec2 centre, std::string& why) {
    const engine::GameObject* go = rect->gameObject();
    engine::Rect box = engine::RectTransformUtility::ScreenRectOf(rect);
    if (box.width < 1 || box.height < 1) {
        why = "is not drawn yet (it has no size on the screen)";
        return false;
    }
    if (engine::CanvasGroup::AlphaFor(go) <= 0) {
        why = "is not drawn (faded out)";
        return false;
    }
    const auto* selectable = go->GetComponent<engine::Selectable>();
    // The group test holds for plain rectangles too: a panel whose group lets raycasts through is
    // refused although it has no Selectable.
    if ((selectable && !selectable->IsInteractable()) || !engine::CanvasGroup::BlocksRaycastsFor(go)) {
        why = "is not interactable";
        return false;
    }
    // A bare rectangle (a view, a panel) only names a point; a widget must be what a finger there
    // presses: the topmost graphic is the widget, inside it or above it.
    if (!selectable) return true;
    auto hits = engine::EventSystem::RaycastAll(centre);
    if (hits.empty()) {
        why = "takes no taps (nothing there receives them)";
        return false;
    }
    const engine::GameObject* top = hits.front().gameObject.Get();
    if (!top) return true;
    const engine::Transform* hit = top->transform();
    // A button's own label on top counts as the button, since it lies below `rect`. A sibling
    // overlay matches none of the three tests and is named as the cover.
    if (hit == rect || hit->IsChildOf(rect) || rect->IsChildOf(hit)) return true;
    why = "is covered by " + top->Path();
    return false;
}

} // namespace

void UIHarnessHooks::Install() {
    engine::ScriptTargets::SetResolver("ui", &UIHarnessHooks::Resolve);
    engine::StateDump::AddSection("uiStack", &UIHarnessHooks::StackSection);
    engine::StateDump::AddSection("ui", &UIHarnessHooks::WidgetsSection);
    engine::StateDump::AddSection("settings", [] { return engine::PrefsStore::Snapshot(); });
}

std::optional<engine::Vec2> UIHarnessHooks::Resolve(const std::string& rest, std::string& why) {
    UIKit* kit = App::UI();
    if (!kit) {
        why = "no UI kit is running";
        return std::nullopt;
    }
    // "HomeView/root/btn_play" gives the view HomeView and the child root/btn_play. Without a
    // slash, find returns npos, substr keeps the whole text and the child path stays empty.
    size_t slash = rest.find('/');
    std::string viewName = rest.substr(0, slash);
    std::string childPath = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    UIBase* view = nullptr;
    // Kept in a local because Stack() returns a new vector on each call and both iterators must
    // come from the same one. A view hidden for reuse by its close is off the stack, so it counts
    // as not open.
    auto stack = kit->Stack();
    for (auto t = stack.rbegin(); t != stack.rend() && !view; ++t)
        if (UIBase* v = kit->GetUI(*t); v && viewName == v->TypeName()) view = v;
    if (!view) {
        why = "no view " + viewName + " is open";
        return std::nullopt;
    }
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
    auto* rect = dynamic_cast<engine::RectTransform*>(t);
    if (!rect) {
        why = viewName + "/" + childPath + " is not a UI rectangle";
        return std::nullopt;
    }
    engine::Vec2 centre = engine::RectTransformUtility::ScreenCenterOf(rect);
    // TakesTaps yields only the end of the sentence; the target's name is put in front, as in
    // "HomeView/root/btn_play is not interactable". `why` stays untouched on success.
    std::string blocked;
    if (!TakesTaps(rect, centre, blocked)) {
        why = (childPath.empty() ? viewName : viewName + "/" + childPath) + " " + blocked;
        return std::nullopt;
    }
    return centre;
}

// Covered views are listed too, with `shown` false, unlike in WidgetsSection. Without a kit the
// result is an empty array, not null.
nlohmann::json UIHarnessHooks::StackSection() {
    nlohmann::json out = nlohmann::json::array();
    UIKit* kit = App::UI();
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

nlohmann::json UIHarnessHooks::WidgetsSection() {
    nlohmann::json out = nlohmann::json::array();
    ForEachShownView([&](UIBase* view) {
        nlohmann::json widgets = nlohmann::json::array();
        auto add = [&](const engine::Component* c, const char* kind, nlohmann::json entry) {
            const auto* rect = dynamic_cast<const engine::RectTransform*>(c->transform());
            entry["path"] = ChildPath(view, c->transform());
            entry["kind"] = kind;
            entry["active"] = c->gameObject()->activeInHierarchy();
            entry["rect"] = rect ? ScriptRect(engine::RectTransformUtility::ScreenRectOf(rect)) : nullptr;
            widgets.push_back(std::move(entry));
        };
        // Entries are grouped by kind, not in hierarchy order, so a button's label shows up later
        // as a text of its own.
        for (auto* b : view->gameObject()->GetComponentsInChildren<engine::Button>(true))
            add(b, "button", {{"interactable", b->IsInteractable()}});
        for (auto* t : view->gameObject()->GetComponentsInChildren<engine::Toggle>(true))
            add(t, "toggle", {{"interactable", t->IsInteractable()}, {"isOn", t->isOn()}});
        for (auto* t : view->gameObject()->GetComponentsInChildren<engine::Text>(true))
            add(t, "text", {{"interactable", false}, {"text", t->text()}});
        out.push_back({{"view", view->TypeName()}, {"widgets", std::move(widgets)}});
    });
    return out;
}
