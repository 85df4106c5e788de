/*
 * Builds a scene from a parsed document in a way that leaves the loaded scenes alone if the
 * document has errors. Nodes are first built under an inactive holder, then references are
 * resolved, and only an error-free result replaces other scenes and has its roots released. The
 * address overload adds the path by which UnloadSceneAsync later finds the scene.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/AssetAddress.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateContext.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"

namespace engine {

std::string SceneLoader::SceneNameOf(const std::string& address) {
    return AssetAddress::Stem(address);
}

Scene* SceneLoader::LoadScene(const std::string& address, LoadSceneMode mode) {
    auto doc = AssetDatabase::LoadTemplate(address);
    if (!doc) {
        Debug::LogError("SceneLoader: cannot load the scene \"" + address + "\"");
        return nullptr;
    }
    Scene* scene = LoadScene(*doc, SceneNameOf(address), mode);
    if (scene) scene->SetPath(address);
    return scene;
}

// The address is taken by value because the coroutine goes on after the caller's string may be
// gone. The scene is looked up after the wait, so one unloaded in the meantime isn't touched.
Task<bool> SceneLoader::UnloadSceneAsync(std::string address) {
    co_await NextFrame();
    Scene* scene = SceneManager::GetSceneByPath(address);
    if (!scene) {
        Debug::LogError("SceneLoader: no loaded scene comes from \"" + address + "\"");
        co_return false;
    }
    co_return SceneManager::UnloadScene(scene);
}

Task<Scene*> SceneLoader::LoadSceneAsync(std::string address, LoadSceneMode mode) {
    co_await NextFrame();
    co_return LoadScene(address, mode);
}

Scene* SceneLoader::LoadScene(const Template& doc, const std::string& sceneName, LoadSceneMode mode) {
    TemplateContext ctx(doc.address());
    Scene* previous = SceneManager::GetActiveScene();
    Scene* scene = SceneManager::CreateScene(sceneName);
    // The holder must live in the new scene so roots moved out of it land there.
    SceneManager::SetActiveScene(scene);
    GameObject* holder = GameObject::Create("[SceneBuild]");
    SceneManager::SetActiveScene(previous);
    // Must come before any node is built, so that the objects stay inactive under it while fields
    // and references are incomplete.
    holder->SetActive(false);

    std::vector<GameObject*> roots;
    for (const auto& node : doc.objects())
        if (GameObject* go = TemplateLoader::BuildNode(node, holder->transform(), ctx, ""))
            roots.push_back(go);
    // All roots have to exist by now, since a path in the first may name the last.
    ctx.SetSceneRoots(roots);
    ctx.ResolvePending();
    // Checked before anything else is unloaded. Dropping the new scene also discards the holder
    // and what was built under it.
    if (ctx.HasErrors()) {
        SceneManager::UnloadScene(scene);
        Debug::LogError("Template " + doc.address() + ": " + std::to_string(ctx.errors().size()) +
                        " error(s); the scene was not loaded");
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) SceneManager::UnloadAllExcept(scene);
    // Leaving the inactive holder is what lets the roots become active, so it comes after the
    // other scenes are gone. The holder is destroyed only once it's empty.
    for (GameObject* r : roots)
        r->transform()->SetParent(nullptr, false);
    Object::DestroyImmediate(holder);
    return scene;
}

} // namespace engine
