// A parsed template or scene document: the JSON tree of objects described in docs/templates.md,
// checked for its outer shape when parsed. It holds no engine objects; every Instantiate builds a
// fresh, independent object tree from it (TemplateLoader does the building).
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

class Template {
public:
    // Null with a logged error naming `address` when the text is not JSON or not a template document.
    static std::shared_ptr<Template> Parse(std::string_view text, const std::string& address);

    const std::string& address() const { return _address; }
    // The "objects" array: one root object for a template, any number for a scene.
    const nlohmann::json& objects() const { return _doc["objects"]; }
    const nlohmann::json& document() const { return _doc; }

    // Builds a copy under `parent` (or at the active scene's root). Null plus logged errors when the
    // document has errors; the copy wakes only after every field and reference is set.
    GameObject* Instantiate(Transform* parent = nullptr) const;

private:
    Template() = default;
    std::string _address;
    nlohmann::json _doc;
};

} // namespace engine
