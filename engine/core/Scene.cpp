/*
 * Owns the root objects of each scene and the scenes themselves, which sit in one process-wide
 * state beside the active pointer and the separate kept-objects scene. Unloading first destroys
 * the roots, whose callbacks may call back into this code, and only then drops the scene from the
 * list. The active pointer is repaired last, falling back to the first scene left.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

namespace {
struct SceneState {
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> keep;
    Scene* active = nullptr;
};
SceneState& S() {
    static SceneState* s = new SceneState(); // left to the OS at exit: no callbacks during static teardown
    return *s;
}
} // namespace

Scene::~Scene() {
    DestroyAllRoots();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (auto& r : _roots)
        out.push_back(r.get());
    return out;
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    _roots.push_back(std::move(go));
    raw->SetSceneRecursive(this);
    return raw;
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* go) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [&](auto& p) { return p.get() == go; });
    if (it == _roots.end()) return nullptr;
    // Ownership leaves the list before the erase, which would otherwise delete the object.
    auto keep = std::move(*it);
    _roots.erase(it);
    return keep;
}

void Scene::DestroyAllRoots() {
    // Destroy one at a time: a callback may create or destroy other roots.
    while (!_roots.empty()) {
        GameObject* r = _roots.back().get();
        Object::DestroyImmediate(r);
        // The root may already have left the list during its own destruction. It is popped only if
        // it is still last, and r is compared by address alone because the object may be gone.
        if (!_roots.empty() && _roots.back().get() == r) _roots.pop_back();
    }
}

Scene* SceneManager::CreateScene(const std::string& name) {
    auto& s = S();
    s.scenes.push_back(std::make_unique<Scene>(name));
    Scene* raw = s.scenes.back().get();
    if (!s.active) s.active = raw;
    return raw;
}

Scene* SceneManager::GetActiveScene() {
    auto& s = S();
    if (!s.active) s.active = CreateScene("Main");
    return s.active;
}

void SceneManager::SetActiveScene(Scene* scene) {
    // Null is ignored, and the kept-objects scene is refused so that it cannot become the place
    // for new roots.
    if (scene && scene != S().keep.get()) S().active = scene;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& sc : S().scenes)
        if (sc->name() == name) return sc.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByPath(const std::string& path) {
    if (path.empty()) return nullptr;
    for (auto& sc : S().scenes)
        if (sc->path() == path) return sc.get();
    return nullptr;
}

int SceneManager::sceneCount() {
    return static_cast<int>(S().scenes.size());
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& s = S();
    if (index < 0 || index >= static_cast<int>(s.scenes.size())) return nullptr;
    return s.scenes[index].get();
}

bool SceneManager::UnloadScene(Scene* scene) {
    auto& s = S();
    auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](auto& p) { return p.get() == scene; });
    if (it == s.scenes.end()) return false;
    scene->_loaded = false;
    scene->DestroyAllRoots();
    // Callbacks run above may create scenes, and a growing vector invalidates the first iterator,
    // so the position is looked up again.
    it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](auto& p) { return p.get() == scene; });
    // Held until the function returns, so the Scene is deleted after the list and the active
    // pointer no longer refer to it.
    auto owned = std::move(*it);
    s.scenes.erase(it);
    if (s.active == scene) s.active = s.scenes.empty() ? nullptr : s.scenes.front().get();
    return true;
}

void SceneManager::UnloadAllExcept(Scene* keepScene) {
    // Gathered first because UnloadScene erases from the list this loop walks.
    std::vector<Scene*> doomed;
    for (auto& sc : S().scenes)
        if (sc.get() != keepScene) doomed.push_back(sc.get());
    for (Scene* d : doomed)
        UnloadScene(d);
    if (keepScene) S().active = keepScene;
}

Scene* SceneManager::DontDestroyScene() {
    auto& s = S();
    if (!s.keep) s.keep = std::make_unique<Scene>("DontDestroyOnLoad");
    return s.keep.get();
}

std::vector<Scene*> SceneManager::AllScenes() {
    std::vector<Scene*> out;
    for (auto& sc : S().scenes)
        out.push_back(sc.get());
    if (S().keep) out.push_back(S().keep.get());
    return out;
}

void SceneManager::Reset() {
    auto& s = S();
    // The list is read afresh on each turn, so scenes added by callbacks are unloaded too.
    while (!s.scenes.empty())
        UnloadScene(s.scenes.back().get());
    if (s.keep) {
        // Emptied while still reachable: reset() clears the pointer before deleting, so a callback
        // asking for DontDestroyScene at that point would create a second one.
        s.keep->DestroyAllRoots();
        s.keep.reset();
    }
    s.active = nullptr;
}

} // namespace engine
