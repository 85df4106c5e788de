/*
 * Registers Mask with a reader for its showMaskGraphic field.
 */
#include "engine/ui/Mask.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

VT_REGISTER_COMPONENT(Mask, [](FieldReader& r, Mask& m) { r.Read("showMaskGraphic", m.showMaskGraphic); })

} // namespace engine
