/*
 * Turns parsed JSON entries into a live object tree. The public Instantiate forms end in the one
 * taking a Template, which builds under an inactive holder, resolves references and then either
 * hands over the tree or destroys it. BuildNode creates a plain object or passes a "template"
 * entry to BuildInstance; both finish in ApplyObject, which calls BuildNode again for children.
 * Problems are recorded in the TemplateContext and building goes on where it can, so one run
 * reports many mistakes. A nested template gets its own context, whose errors are merged into the
 * outer one.
 */
#include "engine/assets/TemplateLoader.h"

#include <algorithm>

#include "engine/assets/AssetAddress.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateContext.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
const nlohmann::json& EmptyObject() {
    // Static because callers keep a reference or pointer to it after the call returns.
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

// Keys accepted in an object entry. ApplyObject warns about others, so a newly supported key must
// be added here as well.
const std::vector<std::string>& ObjectKeys() {
    static const std::vector<std::string> keys = {"name", "active",     "layer",    "tag",      "transform",
                                                  "rect", "components", "children", "template", "overrides"};
    return keys;
}

// Call this after the reads are done, since a key counts as unknown simply because nobody asked
// the reader for it. These are warnings and so don't make the build fail.
void WarnUnread(const FieldReader& r, TemplateContext& ctx) {
    for (const auto& k : r.UnreadKeys())
        ctx.Warning(r.componentType() + ": unknown field \"" + k + "\" ignored");
}

std::string Join(const std::vector<std::string>& v, const char* sep) {
    std::string out;
    for (const auto& s : v)
        out += (out.empty() ? "" : sep) + s;
    return out;
}

// Logs directly and not through ctx, so this closing line is not itself counted as an error.
void ReportFailure(const TemplateContext& ctx, const char* what) {
    Debug::LogError("Template " + ctx.file() + ": " + std::to_string(ctx.errors().size()) + " error(s); " +
                    what);
}
} // namespace

GameObject* TemplateLoader::Instantiate(const std::string& address, Transform* parent) {
    auto t = AssetDatabase::LoadTemplate(address);
    if (!t) return nullptr;
    return Instantiate(*t, parent);
}

GameObject* TemplateLoader::InstantiateText(std::string_view json, const std::string& name,
                                            Transform* parent) {
    auto t = Template::Parse(json, name);
    if (!t) return nullptr;
    return Instantiate(*t, parent);
}

// Builds, resolves, then commits. References must wait for the whole tree, because a field may
// name an object that comes later in the document.
GameObject* TemplateLoader::Instantiate(const Template& t, Transform* parent) {
    TemplateContext ctx(t.address());
    const auto& objects = t.objects();
    if (objects.size() != 1) {
        ctx.Error("a template needs exactly one root object in \"objects\", found " +
                  std::to_string(objects.size()));
        ReportFailure(ctx, "nothing was instantiated");
        return nullptr;
    }
    // Dormant holder: nothing below it wakes until the tree is complete and moved out.
    GameObject* holder = GameObject::Create("[TemplateBuild]");
    // Must come before BuildNode: objects created under an active holder could wake with half
    // their fields set.
    holder->SetActive(false);
    GameObject* root = BuildNode(objects[0], holder->transform(), ctx, "");
    ctx.SetTemplateRoot(root);
    ctx.ResolvePending();
    // An error anywhere, including one merged from a nested template, discards the tree even if a
    // root was made.
    if (!root || ctx.HasErrors()) {
        Object::DestroyImmediate(holder);
        ReportFailure(ctx, "nothing was instantiated");
        return nullptr;
    }
    root->transform()->SetParent(parent, false);
    // Only after the root has moved out; destroyed earlier, the holder would take the finished
    // tree with it.
    Object::DestroyImmediate(holder);
    return root;
}

// Returns null only if no object could be made. Mistakes found later, in ApplyObject, still give
// an object, so callers must also check ctx for errors. References recorded in ctx stay pending,
// and the caller has to set the roots and call ResolvePending.
GameObject* TemplateLoader::BuildNode(const nlohmann::json& node, Transform* parent, TemplateContext& ctx,
                                      const std::string& parentPath) {
    if (!node.is_object()) {
        ctx.ErrorAt(parentPath, "an object entry must be a JSON object");
        return nullptr;
    }
    if (node.contains("template")) return BuildInstance(node, parent, ctx, parentPath);
    std::string name = "GameObject";
    // The contains test comes first because operator[] on a const JSON object requires the key to
    // exist.
    if (node.contains("name")) {
        if (!node["name"].is_string()) {
            ctx.ErrorAt(parentPath, "\"name\" must be a string");
            return nullptr;
        }
        name = node["name"].get<std::string>();
    }
    // Used in error texts: "Top" under "Home" becomes "Home/Top", while a root, whose parent path
    // is empty, is just "Home".
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    GameObject* go = GameObject::Create(name, parent);
    ApplyObject(node, go, ctx, path, false);
    return go;
}

// Builds the nested template completely, with its references resolved inside it, then applies the
// outer entry's keys on top. Thus the instance's own values win over those of the template.
GameObject* TemplateLoader::BuildInstance(const nlohmann::json& node, Transform* parent, TemplateContext& ctx,
                                          const std::string& parentPath) {
    const auto& ref = node["template"];
    if (!ref.is_string()) {
        ctx.ErrorAt(parentPath, "\"template\" must be a template address");
        return nullptr;
    }
    std::string address = ref.get<std::string>();
    std::string rel, err;
    // Only the verdict and the error text matter here; loading below goes by the address.
    if (!AssetAddress::ToRelativePath(address, rel, err)) {
        ctx.ErrorAt(parentPath, "bad template address \"" + address + "\": " + err);
        return nullptr;
    }
    const auto& chain = ctx.includeChain();
    // With a chain of "a", "b", an entry in "b" that names "a" is refused as "a -> b -> a".
    // Without this test the recursion would not end. Using the same template twice side by side is
    // fine, as the chain holds only the enclosing ones.
    if (std::find(chain.begin(), chain.end(), address) != chain.end()) {
        ctx.ErrorAt(parentPath, "template \"" + address + "\" includes itself (" + Join(chain, " -> ") +
                                    " -> " + address + ")");
        return nullptr;
    }
    if (!AssetDatabase::Exists(address)) {
        ctx.ErrorAt(parentPath, "missing template \"" + address + "\"");
        return nullptr;
    }
    auto t = AssetDatabase::LoadTemplate(address);
    if (!t) {
        ctx.ErrorAt(parentPath, "template \"" + address + "\" could not be read");
        return nullptr;
    }
    // Takes a copy of the chain and adds this address to it, so siblings don't see each other's
    // entries.
    TemplateContext sub(address, chain);
    GameObject* go = nullptr;
    if (t->objects().size() != 1) {
        sub.Error("a template needs exactly one root object in \"objects\", found " +
                  std::to_string(t->objects().size()));
    } else {
        // The empty parent path makes the nested messages relative to the nested file, which their
        // prefix names.
        go = BuildNode(t->objects()[0], parent, sub, "");
        sub.SetTemplateRoot(go);
        // Resolved before the outer keys are applied, so "." and other paths in the nested file
        // refer to its own root, not to the outer tree.
        sub.ResolvePending();
    }
    // Merged before the null test, so a nested failure also reaches the outer context and fails
    // the whole build.
    ctx.MergeErrors(sub);
    if (!go) return nullptr;
    if (node.contains("name")) {
        if (node["name"].is_string())
            go->name = node["name"].get<std::string>();
        else
            ctx.ErrorAt(parentPath, "\"name\" must be a string");
    }
    // Worked out after the renaming above, so messages show the instance's final name.
    std::string path = parentPath.empty() ? go->name : parentPath + "/" + go->name;
    // Passes the outer ctx: references recorded from here on resolve against the outer tree and
    // can point outside the instance.
    ApplyObject(node, go, ctx, path, true);
    return go;
}

// Shared by new objects and nested instances. The order is fixed: own values, transform,
// components, children, and overrides last. A value of the wrong type is recorded and skipped, and
// the remaining keys are still read.
void TemplateLoader::ApplyObject(const nlohmann::json& node, GameObject* go, TemplateContext& ctx,
                                 const std::string& path, bool isInstance) {
    ctx.SetObjectPath(path);
    for (auto it = node.begin(); it != node.end(); ++it) {
        const auto& keys = ObjectKeys();
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
            ctx.Warning("unknown key \"" + it.key() + "\" ignored");
    }
    if (node.contains("active")) {
        if (node["active"].is_boolean())
            go->SetActive(node["active"].get<bool>());
        else
            ctx.Error("\"active\" must be true or false");
    }
    if (node.contains("layer")) {
        if (node["layer"].is_number_integer())
            go->layer = node["layer"].get<int>();
        else
            ctx.Error("\"layer\" must be an integer");
    }
    if (node.contains("tag")) {
        if (node["tag"].is_string())
            go->tag = node["tag"].get<std::string>();
        else
            ctx.Error("\"tag\" must be a string");
    }
    ApplyTransform(node, go, ctx);
    if (node.contains("components")) ApplyComponents(node["components"], go, ctx);
    if (node.contains("children")) {
        const auto& kids = node["children"];
        if (!kids.is_array()) {
            ctx.Error("\"children\" must be an array of objects");
        } else {
            // A null result needs no handling, as the error is already in ctx.
            for (const auto& k : kids)
                BuildNode(k, go->transform(), ctx, path);
        }
    }
    if (node.contains("overrides")) {
        // Building the children has moved the context's object path to the last object read, so it
        // is set back for the messages below.
        ctx.SetObjectPath(path);
        if (!isInstance)
            ctx.Error("\"overrides\" only applies to a nested template instance");
        else
            ApplyOverrides(node["overrides"], go, ctx, path);
    }
}

// Without either key the object keeps the transform it has.
void TemplateLoader::ApplyTransform(const nlohmann::json& node, GameObject* go, TemplateContext& ctx) {
    bool hasT = node.contains("transform"), hasR = node.contains("rect");
    if (hasT && hasR) {
        ctx.Error("an object has either \"transform\" or \"rect\", not both");
        return;
    }
    if (!hasT && !hasR) return;
    const auto* transformEntry = ComponentRegistry::Find("Transform");
    const auto& j = hasT ? node["transform"] : node["rect"];
    if (!j.is_object()) {
        ctx.Error(std::string("\"") + (hasT ? "transform" : "rect") + "\" must be an object");
        return;
    }
    if (hasT) {
        FieldReader r(j, ctx, go, "Transform");
        if (transformEntry) transformEntry->apply(go->transform(), r);
        WarnUnread(r, ctx);
        return;
    }
    const auto* rectEntry = ComponentRegistry::Find("RectTransform");
    if (!rectEntry) {
        ctx.Error("\"rect\" needs the component type \"RectTransform\", which is not registered");
        return;
    }
    FieldReader r(j, ctx, go, "RectTransform");
    rectEntry->create(go, r);
    // Rotation and scale are the plain transform's; the rect registration reads the layout values and
    // owns the position, so "position" is not read here.
    Transform* t = go->transform();
    // Starts from the current value, and the setter runs only if Read reports success, so a
    // missing key changes nothing.
    float rot = t->localRotationZ();
    if (r.Read("rotation", rot)) t->SetLocalRotationZ(rot);
    Vec3 scale = t->localScale();
    if (r.Read("scale", scale)) t->SetLocalScale(scale);
    WarnUnread(r, ctx);
}

// A bad entry is skipped and the loop goes on. An entry that passes the checks creates a
// component, so listing a type again asks for another one.
void TemplateLoader::ApplyComponents(const nlohmann::json& list, GameObject* go, TemplateContext& ctx) {
    if (!list.is_array()) {
        ctx.Error("\"components\" must be an array");
        return;
    }
    for (const auto& c : list) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            ctx.Error("a component entry must be an object with a \"type\" name");
            continue;
        }
        std::string type = c["type"].get<std::string>();
        const auto* entry = ComponentRegistry::Find(type);
        if (!entry) {
            ctx.Error("unknown component type \"" + type + "\"");
            continue;
        }
        // An entry without "fields" still gets a reader, over an empty object, so create runs the
        // same way in both cases.
        const nlohmann::json* fields = &EmptyObject();
        if (c.contains("fields")) {
            if (!c["fields"].is_object()) {
                ctx.Error(type + ": \"fields\" must be an object");
                continue;
            }
            fields = &c["fields"];
        }
        FieldReader r(*fields, ctx, go, type);
        Component* made = entry->create(go, r);
        WarnUnread(r, ctx);
        if (c.contains("enabled")) {
            // Only a Behaviour can be switched on or off; for other components the cast gives null
            // and "enabled" becomes an error.
            auto* b = dynamic_cast<Behaviour*>(made);
            if (!c["enabled"].is_boolean())
                ctx.Error(type + ": \"enabled\" must be true or false");
            else if (!b)
                ctx.Error(type + ": this component has no enabled flag");
            else
                b->SetEnabled(c["enabled"].get<bool>());
        }
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled")
                ctx.Warning(type + ": unknown key \"" + it.key() + "\" ignored");
    }
}

// Changes objects and components that the nested template already made and adds none. It runs
// after the instance's extra children are built, so a path may name one of those too.
void TemplateLoader::ApplyOverrides(const nlohmann::json& list, GameObject* go, TemplateContext& ctx,
                                    const std::string& path) {
    if (!list.is_array()) {
        ctx.Error("\"overrides\" must be an array");
        return;
    }
    for (const auto& o : list) {
        // The previous entry may have left the path on a sub-object; errors found before the
        // target is known belong to the instance.
        ctx.SetObjectPath(path);
        if (!o.is_object() || !o.contains("path") || !o["path"].is_string()) {
            ctx.Error("an override must be an object with a \"path\"");
            continue;
        }
        std::string sub = o["path"].get<std::string>();
        GameObject* target = go;
        // Both an empty path and "." mean the instance's root.
        if (!sub.empty() && sub != ".") {
            Transform* t = go->transform()->Find(sub);
            if (!t) {
                ctx.Error("override path \"" + sub + "\" names no object of the instance");
                continue;
            }
            target = t->gameObject();
        }
        // For the instance "Home/Bar" and the override path "Icon", messages name "Home/Bar/Icon".
        ctx.SetObjectPath(target == go ? path : path + "/" + sub);
        if (o.contains("active")) {
            if (o["active"].is_boolean())
                target->SetActive(o["active"].get<bool>());
            else
                ctx.Error("\"active\" must be true or false");
        }
        // An entry that only sets "active" is complete without a type.
        if (!o.contains("type")) continue;
        if (!o["type"].is_string()) {
            ctx.Error("an override's \"type\" must be a component type name");
            continue;
        }
        std::string type = o["type"].get<std::string>();
        const auto* entry = ComponentRegistry::Find(type);
        if (!entry) {
            ctx.Error("unknown component type \"" + type + "\"");
            continue;
        }
        // Looks the component up where ApplyComponents would create it, so overriding one that
        // isn't there is an error.
        Component* comp = entry->find(target);
        if (!comp) {
            ctx.Error("override: the object has no " + type + " component");
            continue;
        }
        const nlohmann::json& fields = o.contains("fields") ? o["fields"] : EmptyObject();
        if (!fields.is_object()) {
            ctx.Error(type + ": \"fields\" must be an object");
            continue;
        }
        FieldReader r(fields, ctx, target, type);
        entry->apply(comp, r);
        WarnUnread(r, ctx);
    }
}

} // namespace engine
