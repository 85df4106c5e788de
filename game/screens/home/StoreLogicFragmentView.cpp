/*
 * Registers the store page and supplies the two hooks that ShowFragment and HideFragment call
 * after switching the canvas group; each logs one line.
 */
#include "game/screens/home/StoreLogicFragmentView.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "game/screens/home/HomeView.h"

VT_REGISTER_COMPONENT(StoreLogicFragmentView)

void StoreLogicFragmentView::OnShowFragment() {
    engine::Debug::Log("StoreLogicFragmentView OnShow View");
}

void StoreLogicFragmentView::OnHideFragment() {
    engine::Debug::Log("StoreLogicFragmentView OnHide View");
}
