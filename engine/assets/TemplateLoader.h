// Builds object trees from template documents (view templates, widget templates, the game root):
// objects, transforms or rect transforms, registered components with their fields, references by path
// and nested template instances (format: docs/templates.md). The tree is built dormant under a hidden
// holder and moved under the caller's parent only when it is complete, so Awake and OnEnable see every
// field and reference set. A document with errors gives null and logged errors, never a half tree.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Template;
class TemplateContext;

class TemplateLoader {
public:
    // Loads the template at `address` (cached) and builds a copy under `parent` (null: the active
    // scene's root).
    static GameObject* Instantiate(const std::string& address, Transform* parent = nullptr);
    static GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    // From JSON text; `name` stands for the file in error texts.
    static GameObject* InstantiateText(std::string_view json, const std::string& name,
                                       Transform* parent = nullptr);

    // Used by the scene loader: one object entry with its subtree, under `parent`; null when the
    // entry could not be built at all (the error is in `ctx`).
    static GameObject* BuildNode(const nlohmann::json& node, Transform* parent, TemplateContext& ctx,
                                 const std::string& parentPath);

private:
    static GameObject* BuildInstance(const nlohmann::json& node, Transform* parent, TemplateContext& ctx,
                                     const std::string& parentPath);
    static void ApplyObject(const nlohmann::json& node, GameObject* go, TemplateContext& ctx,
                            const std::string& path, bool isInstance);
    static void ApplyTransform(const nlohmann::json& node, GameObject* go, TemplateContext& ctx);
    static void ApplyComponents(const nlohmann::json& list, GameObject* go, TemplateContext& ctx);
    static void ApplyOverrides(const nlohmann::json& list, GameObject* go, TemplateContext& ctx,
                               const std::string& path);
};

} // namespace engine
