// Marks a canvas as taking pointer rays. The event system casts through every canvas that has one
// (on itself or on a canvas above it) and is enabled; the casting itself lives in the event system.
// In a running game a canvas that takes rays needs an event system, so the first one enabled makes
// one ("EventSystem", kept across scene loads) when none exists.
#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {

class GraphicRaycaster : public UIBehaviour {
    VT_COMPONENT(GraphicRaycaster)
public:
    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster& o) = default;
    bool ignoreReversedGraphics = true;

    void OnEnable() override;
};

} // namespace engine
