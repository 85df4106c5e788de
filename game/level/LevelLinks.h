// What the level controller reaches in the layers above it, which it may not name: the screens it
// opens and closes (the home screen, the level-success screen, the acceptance popups, and the level
// screens of this layer alike, all by their class name), the home preview camera and the interstitial
// offer. By default views open through the UI kit once their class is registered here by name; each
// piece can be replaced (tests record the calls, the screens layer installs the camera hook).
#pragma once
#include <functional>
#include <string>
#include <typeindex>

#include "engine/async/Task.h"
#include "framework/ui/UIArg.h"

namespace engine {
class Camera;
}

class LevelLinks {
public:
    struct Backend {
        std::function<void(const std::string& view, const UIArgs& args)> openSync;
        // Completes when the view is open; an error raised while opening reaches the awaiter.
        std::function<engine::Task<void>(std::string view, UIArgs args)> openAsync;
        std::function<void(const std::string& view)> close;
        std::function<void(const std::string& view)> closeAbove;
        std::function<void(engine::Camera* levelCamera)> setPreviewCamera;
        std::function<void(const std::string& category)> tryShowInterAD;
    };

    // Views the UI kit can open by name: the layers above register their classes here.
    static void RegisterView(const std::string& name, std::type_index type);
    static bool IsViewRegistered(const std::string& name);

    // Installs replacements; empty members keep the default.
    static void SetBackend(Backend backend);
    static void ResetBackend();

    static void OpenSync(const std::string& view, const UIArgs& args = {});
    static engine::Task<void> OpenAsync(std::string view, UIArgs args = {});
    static void Close(const std::string& view);
    // Closes every view stacked above `view`, topmost first: what a level screen has over it (the
    // pause popup) when the level ends. Nothing when `view` is not open.
    static void CloseViewsAbove(const std::string& view);
    static void SetPreviewCamera(engine::Camera* levelCamera);
    static void TryShowInterAD(const std::string& category);
};
