/*
 * Registers RectMask2D as a component, with no field reader.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

VT_REGISTER_COMPONENT(RectMask2D)

} // namespace engine
