/*
 * Keeps the process-wide list of renderers that the render system walks for each camera and for
 * overlays. Constructors append to it and the destructor erases from it, so its order is creation
 * order, which breaks ties in drawing.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
std::vector<Ref<Renderer>>& Registry() {
    static auto* all = new std::vector<Ref<Renderer>>(); // renderers may unregister during static teardown
    return *all;
}
} // namespace

const std::vector<std::string>& SortingLayers::Names() {
    static const std::vector<std::string> names = {"Default",    "SceneLayer", "BaseLayer",  "MiddleLayer",
                                                   "PopupLayer", "TopLayer",   "NotifyLayer"};
    return names;
}

// The index doubles as the drawing rank: "PopupLayer" gives 4, and an unknown name falls back to
// 0, the same as "Default".
int SortingLayers::ValueOf(const std::string& name) {
    const auto& n = Names();
    auto it = std::find(n.begin(), n.end(), name);
    return it == n.end() ? 0 : static_cast<int>(it - n.begin());
}

Renderer::Renderer() {
    Registry().emplace_back(this);
    RenderSystem::EnsureInstalled();
}

// A copy needs its own entry, and it goes to the end of the list, not next to its source.
Renderer::Renderer(const Renderer& o)
    : Behaviour(o), sortingLayerID(o.sortingLayerID), sortingOrder(o.sortingOrder) {
    Registry().emplace_back(this);
    RenderSystem::EnsureInstalled();
}

Renderer::~Renderer() {
    auto& all = Registry();
    uint32_t slot = GetInstanceID();
    auto it =
        std::find_if(all.begin(), all.end(), [slot](const Ref<Renderer>& r) { return r.Slot() == slot; });
    // Erasing in place keeps the others in creation order; swapping with the last entry would
    // change how ties are drawn.
    if (it != all.end()) all.erase(it);
}

// An id out of range reads as "Default" here, but sorting still uses the raw number.
std::string Renderer::sortingLayerName() const {
    const auto& n = SortingLayers::Names();
    return sortingLayerID >= 0 && sortingLayerID < static_cast<int>(n.size())
               ? n[static_cast<size_t>(sortingLayerID)]
               : n[0];
}

const std::vector<Ref<Renderer>>& Renderer::All() {
    return Registry();
}

} // namespace engine
