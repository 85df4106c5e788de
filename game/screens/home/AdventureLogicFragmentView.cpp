/*
 * A home screen page whose own code only writes a line to the debug log when it is shown or
 * hidden.
 */
#include "game/screens/home/AdventureLogicFragmentView.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "game/screens/home/HomeView.h"

VT_REGISTER_COMPONENT(AdventureLogicFragmentView)

void AdventureLogicFragmentView::OnShowFragment() {
    engine::Debug::Log("AdventureLogicFragmentView OnShow View");
}

void AdventureLogicFragmentView::OnHideFragment() {
    engine::Debug::Log("AdventureLogicFragmentView OnHide View");
}
