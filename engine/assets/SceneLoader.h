// Loads a scene document (the template format with any number of root objects, extension ".scene")
// into a new engine Scene named after the file ("Assets/.../l01_kitchen_normal.scene" ->
// "l01_kitchen_normal"). Single mode then unloads every other scene but the kept-objects one;
// additive mode leaves them. A document with errors loads nothing and gives null. Scenes inside a
// loaded bundle load the same way once the bundle is mounted (BundleAssetProvider::Mount); a loaded
// scene remembers its address, by which it is unloaded again.
#pragma once
#include <string>
#include <string_view>

#include "engine/async/Task.h"

namespace engine {

class Scene;
class Template;

enum class LoadSceneMode { Single, Additive };

class SceneLoader {
public:
    static constexpr std::string_view Extension = ".scene";

    static Scene* LoadScene(const std::string& address, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* LoadScene(const Template& doc, const std::string& sceneName, LoadSceneMode mode);
    // The same, completing on the next frame as a scene load does on the main loop; yields null on
    // failure (never throws).
    static Task<Scene*> LoadSceneAsync(std::string address, LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads the loaded scene that was loaded from `address`, completing on the next frame as a scene
    // unload does; false (logged) when no loaded scene has that address.
    static Task<bool> UnloadSceneAsync(std::string address);
    // The scene name an address gives: its last segment without the extension.
    static std::string SceneNameOf(const std::string& address);
};

} // namespace engine
