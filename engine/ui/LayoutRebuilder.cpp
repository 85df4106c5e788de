/*
 * Keeps one static queue of layout roots, filled by MarkLayoutForRebuild and drained by
 * RebuildPending, and turns each root into four tree walks: Calculate then Control for the
 * horizontal axis, then the same pair for the vertical. Widths are thus set before the vertical
 * inputs are computed, so a height that depends on a width can use the new one. A shared depth
 * counter, raised while a pass runs, turns marks into no-ops.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
std::vector<Ref<RectTransform>>& Pending() {
    static std::vector<Ref<RectTransform>> pending;
    return pending;
}
// A counter rather than a flag, because passes can nest: the end of an inner pass must not let
// marks through while the outer one still runs.
int rebuildDepth = 0;

bool Enabled(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}

template <class I> std::vector<I*> EnabledOf(const GameObject* go) {
    std::vector<I*> out;
    for (auto& c : go->components())
        if (auto* i = dynamic_cast<I*>(c.get()); i && Enabled(c.get())) out.push_back(i);
    return out;
}

bool HasLayoutGroup(const GameObject* go) {
    for (auto* c : EnabledOf<ILayoutController>(go))
        if (c->IsLayoutGroup()) return true;
    return false;
}

bool Live(const GameObject* go) {
    return go && go->activeInHierarchy() && !go->IsDestroyPending();
}

void Calculate(RectTransform* rect, bool horizontal) {
    GameObject* go = rect->gameObject();
    if (!Live(go)) return;
    auto elements = EnabledOf<ILayoutElement>(go);
    // An object with neither an enabled element nor a group ends the descent, so layouts nested
    // below it are not computed by this walk.
    if (elements.empty() && !HasLayoutGroup(go)) return;
    for (int i = 0; i < rect->childCount(); ++i)
        if (auto* c = dynamic_cast<RectTransform*>(rect->GetChild(i))) Calculate(c, horizontal);
    for (auto* e : elements) {
        Engine::Guard("layout", [&] {
            if (horizontal)
                e->CalculateLayoutInputHorizontal();
            else
                e->CalculateLayoutInputVertical();
        });
    }
}

void Control(RectTransform* rect, bool horizontal) {
    GameObject* go = rect->gameObject();
    if (!Live(go)) return;
    auto controllers = EnabledOf<ILayoutController>(go);
    if (controllers.empty()) return;
    // Self controllers go first so that a group on the same object sees the size they set; the
    // stable form keeps component order within both halves.
    std::stable_partition(controllers.begin(), controllers.end(),
                          [](ILayoutController* c) { return c->IsSelfController(); });
    for (auto* c : controllers) {
        Engine::Guard("layout", [&] {
            if (horizontal)
                c->SetLayoutHorizontal();
            else
                c->SetLayoutVertical();
        });
    }
    for (int i = 0; i < rect->childCount(); ++i)
        if (auto* c = dynamic_cast<RectTransform*>(rect->GetChild(i))) Control(c, horizontal);
}

int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent())
        ++d;
    return d;
}
} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    ++rebuildDepth;
    // Layout callbacks may destroy the root, so the handle is tested again before each later walk.
    Ref<RectTransform> keep(root);
    Calculate(root, true);
    if (keep) Control(root, true);
    if (keep) Calculate(root, false);
    if (keep) Control(root, false);
    --rebuildDepth;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || rebuildDepth > 0) return;
    RectTransform* root = rect;
    for (;;) {
        auto* p = dynamic_cast<RectTransform*>(root->parent());
        if (!p || !p->gameObject() || !Live(p->gameObject()) || !HasLayoutGroup(p->gameObject())) break;
        root = p;
    }
    // With no group above it and no controller of its own, the rect has nothing to lay out and is
    // dropped.
    if (root == rect && EnabledOf<ILayoutController>(rect->gameObject()).empty()) return;
    auto& pending = Pending();
    for (auto& r : pending)
        if (r == root) return;
    pending.emplace_back(root);
    UISystem::EnsureRegistered();
}

void LayoutRebuilder::RebuildPending() {
    auto& pending = Pending();
    if (pending.empty()) return;
    std::vector<Ref<RectTransform>> work;
    // Emptying the shared queue first means the loop below walks a private list that new marks
    // cannot change.
    work.swap(pending);
    std::erase_if(work, [](const Ref<RectTransform>& r) { return !r; });
    std::stable_sort(work.begin(), work.end(), [](const Ref<RectTransform>& a, const Ref<RectTransform>& b) {
        return Depth(a.Get()) < Depth(b.Get());
    });
    for (auto& r : work)
        if (RectTransform* rt = r.Get()) ForceRebuildLayoutImmediate(rt);
}

bool LayoutRebuilder::IsRebuilding() {
    return rebuildDepth > 0;
}
size_t LayoutRebuilder::PendingCount() {
    return Pending().size();
}
void LayoutRebuilder::ClearPending() {
    Pending().clear();
}

} // namespace engine
