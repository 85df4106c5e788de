// The cell of a challenge map in a list of maps: an empty cell, not used by the game.
#pragma once
#include "engine/core/Behaviour.h"

class ChallengeMapItem : public engine::Behaviour {
    VT_COMPONENT(ChallengeMapItem)
};
