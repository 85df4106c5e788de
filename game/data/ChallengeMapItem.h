// The cell of a challenge map in a virtualised list of maps: a list item with nothing of its own,
// not used by the game.
#pragma once
#include "engine/ui/LoopListViewItem.h"
#include "engine/ui/LoopViewBase.h" // the item refers to its view

class ChallengeMapItem : public engine::LoopListViewItem {
    VT_COMPONENT(ChallengeMapItem)
};
