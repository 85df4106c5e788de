/*
 * Registers the map cell as a component, without any fields.
 */
#include "game/data/ChallengeMapItem.h"

#include "engine/assets/ComponentRegistry.h"

VT_REGISTER_COMPONENT(ChallengeMapItem)
