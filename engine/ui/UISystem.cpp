/*
 * Keeps the lists of steps and layout groups and runs them from one render-phase callback. Adding
 * to either list hooks that callback on demand. Both lists outlive an engine re-initialisation, so
 * the next add renews only the hook.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

namespace {
struct State {
    uint64_t generation = 0;
    std::vector<Ref<LayoutGroup>> groups;
    std::vector<std::pair<int, std::function<void()>>> steps;
    int nextToken = 1;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void UISystem::EnsureRegistered() {
    Engine& e = Engine::Instance();
    // If the hook was made in generation 1 and the engine is now at 2, the callback is added
    // again.
    if (S().generation == e.Generation() && S().generation != 0) return;
    if (e.Generation() == 0) return; // not initialised: tests drive PreRender themselves
    S().generation = e.Generation();
    e.AddSystem(
        FramePhase::Render, [] { PreRender(); }, -10000);
}

void UISystem::PreRender() {
    // A copy, so a step may add or remove steps; one removed during the pass still runs this once.
    auto steps = S().steps;
    for (auto& s : steps)
        Engine::Guard("ui", s.second);
    auto& groups = S().groups;
    std::erase_if(groups, [](const Ref<LayoutGroup>& g) { return !g; });
    auto copy = groups;
    for (auto& g : copy)
        if (LayoutGroup* lg = g.Get()) lg->CheckChildren();
    // Last, so groups queued by CheckChildren are laid out in this same frame.
    LayoutRebuilder::RebuildPending();
}

void UISystem::AddLayoutGroup(LayoutGroup* g) {
    if (!g) return;
    for (auto& r : S().groups)
        if (r == g) return;
    S().groups.emplace_back(g);
    EnsureRegistered();
}

void UISystem::RemoveLayoutGroup(LayoutGroup* g) {
    std::erase_if(S().groups, [g](const Ref<LayoutGroup>& r) { return !r || r.Get() == g; });
}

int UISystem::AddPreRenderStep(std::function<void()> step) {
    int t = S().nextToken++;
    S().steps.emplace_back(t, std::move(step));
    EnsureRegistered();
    return t;
}

void UISystem::RemovePreRenderStep(int token) {
    std::erase_if(S().steps, [token](auto& p) { return p.first == token; });
}

} // namespace engine
