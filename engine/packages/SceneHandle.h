// The handle of one scene load from a resource package. It names the loaded scene rather than
// pointing at it, so a scene unloaded meanwhile reads as none. A suspended load waits for
// UnSuspend before it builds the scene.
#pragma once
#include <string>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/packages/HandleBase.h"

namespace engine {

class SceneHandle : public HandleBase {
public:
    SceneHandle(std::string location, LoadSceneMode mode, bool suspended)
        : HandleBase(std::move(location)), _mode(mode), _suspended(suspended) {}

    LoadSceneMode Mode() const { return _mode; }
    bool IsSuspended() const { return _suspended; }
    void UnSuspend() { _suspended = false; }
    Scene* SceneObject() const {
        return IsValid() && !_sceneName.empty() ? SceneManager::GetSceneByName(_sceneName) : nullptr;
    }
    void SetSceneName(std::string name) { _sceneName = std::move(name); }

private:
    LoadSceneMode _mode;
    bool _suspended;
    std::string _sceneName;
};

} // namespace engine
