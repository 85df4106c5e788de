#include "engine/ui/GraphicRaycaster.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

VT_REGISTER_COMPONENT(GraphicRaycaster, [](FieldReader& r, GraphicRaycaster& g) {
    r.Read("ignoreReversedGraphics", g.ignoreReversedGraphics);
})

} // namespace engine
