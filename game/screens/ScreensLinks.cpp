/*
 * Gives the level layer its way into the screens: six view types, each registered under its class
 * name, and a backend of two callbacks. The level code reaches them through LevelLinks and needs
 * none of the headers included here.
 */
#include "game/screens/ScreensLinks.h"

#include <typeindex>

#include "game/level/LevelLinks.h"
#include "game/screens/chest/ChestRewardView.h"
#include "game/screens/freeitem/ItemFreeStoreView.h"
#include "game/screens/home/HomeView.h"
#include "game/screens/popups/LevelPauseView.h"
#include "game/screens/preview/GamePreviewCamera.h"
#include "game/screens/rate/RateView.h"
#include "game/screens/success/LevelSuccessView.h"
#include "game/services/OlvoSDKService.h"

void ScreensLinks::Install() {
    LevelLinks::RegisterView("HomeView", std::type_index(typeid(HomeView)));
    LevelLinks::RegisterView("LevelPauseView", std::type_index(typeid(LevelPauseView)));
    LevelLinks::RegisterView("LevelSuccessView", std::type_index(typeid(LevelSuccessView)));
    LevelLinks::RegisterView("ChestRewardView", std::type_index(typeid(ChestRewardView)));
    LevelLinks::RegisterView("RateView", std::type_index(typeid(RateView)));
    LevelLinks::RegisterView("ItemFreeStoreView", std::type_index(typeid(ItemFreeStoreView)));
    LevelLinks::Backend backend;
    // The preview camera's instance is looked up when the hook runs, not when it is installed.
    // Neither callback captures anything, so the backend keeps no screen object alive.
    backend.setPreviewCamera = [](engine::Camera* levelCamera) {
        GamePreviewCamera::Instance()->SetCamera(levelCamera);
    };
    backend.tryShowInterAD = [](const std::string& category) { OlvoSDKService::TryShowInterAD(category); };
    LevelLinks::SetBackend(std::move(backend));
}
