// Scenes own root objects. SceneManager keeps the loaded scenes, the active one (where new roots
// go) and the hidden scene of objects kept across loads. Loading scenes from assets lives in
// engine/assets; this file only creates, lists and unloads them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return _name; }
    // The address the scene was loaded from ("Assets/.../l01_kitchen_normal.scene"); empty when made in code.
    const std::string& path() const { return _path; }
    void SetPath(std::string path) { _path = std::move(path); }
    int rootCount() const { return static_cast<int>(_roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;
    bool isLoaded() const { return _loaded; }
    // Builds a scene object tree from the caller; the assets layer uses it to fill additive scenes.
    GameObject* AddRoot(std::unique_ptr<GameObject> go);

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    std::unique_ptr<GameObject> DetachRoot(GameObject* go);
    void DestroyAllRoots();

    std::string _name;
    std::string _path;
    std::vector<std::unique_ptr<GameObject>> _roots;
    bool _loaded = true;
};

class SceneManager {
public:
    static Scene* CreateScene(const std::string& name);
    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* s);
    static Scene* GetSceneByName(const std::string& name);
    // The first loaded scene loaded from `path`; null when none.
    static Scene* GetSceneByPath(const std::string& path);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    // Destroys every root of the scene (their OnDisable/OnDestroy run) and forgets it.
    static bool UnloadScene(Scene* s);
    // Single load: every scene but the kept-objects scene goes, then `s` becomes active.
    static void UnloadAllExcept(Scene* s);
    static Scene* DontDestroyScene();
    // Every scene in load order, the kept-objects scene last.
    static std::vector<Scene*> AllScenes();
    static void Reset(); // tears down everything (engine shutdown, tests)
};

} // namespace engine
