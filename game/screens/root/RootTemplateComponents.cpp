// Game-data components that the game root template carries but that register nowhere else.
#include "engine/assets/ComponentRegistry.h"
#include "game/data/GameForegroundCheckUtil.h"

VT_REGISTER_COMPONENT(GameForegroundCheckUtil)
