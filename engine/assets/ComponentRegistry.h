// Component types by registered name, with a field reader each, so the JSON templates (view
// templates, widget templates, the game root, level scenes) can create and fill them.
// Register once, next to the class, in its .cpp:
//
//   VT_REGISTER_COMPONENT(Image, [](engine::FieldReader& r, Image& c) {
//       r.Read("color", c.color);
//       r.ReadSprite("sprite", c.sprite);
//       r.ReadRef("target", c.target);     // a path to another object, resolved after instantiation
//   })
//
// Layer libraries are linked whole-archive, so registrations in files nothing else references still run.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Sprite;
class TemplateContext; // per-instantiation state: file name, object paths, pending references, errors

// Reads the "fields" object of one component in a template. Every Read is optional (an absent key
// keeps the default); a present key of the wrong type records an error naming the file and object
// path, and keeps the default.
class FieldReader {
public:
    FieldReader(const nlohmann::json& fields, TemplateContext& ctx, GameObject* owner, std::string componentType);

    bool Has(const char* key) const;
    const nlohmann::json* Raw(const char* key) const;

    bool Read(const char* key, bool& out);
    bool Read(const char* key, int& out);
    bool Read(const char* key, float& out);
    bool Read(const char* key, double& out);
    bool Read(const char* key, std::string& out);
    bool Read(const char* key, Vec2& out);   // [x, y]
    bool Read(const char* key, Vec3& out);   // [x, y, z] or [x, y]
    bool Read(const char* key, Vec4& out);   // [x, y, z, w]
    bool Read(const char* key, Color& out);  // "#rrggbb", "#rrggbbaa" or [r, g, b, a] in 0..1
    bool Read(const char* key, Rect& out);   // [x, y, w, h]
    bool Read(const char* key, std::vector<std::string>& out);
    bool Read(const char* key, std::vector<float>& out);
    bool Read(const char* key, std::vector<int>& out);
    bool Read(const char* key, std::vector<Vec2>& out);
    // An enumeration written as its name (one of `names`, index = value) or as its number.
    bool ReadEnum(const char* key, int& out, const std::vector<std::string>& names);
    template <class E>
    bool ReadEnum(const char* key, E& out, const std::vector<std::string>& names) {
        int v = static_cast<int>(out);
        bool ok = ReadEnum(key, v, names);
        out = static_cast<E>(v);
        return ok;
    }

    // A sprite by asset address ("Assets/VantorelleGame/Art/UI/coin.png"), through the assets resolver.
    bool ReadSprite(const char* key, std::shared_ptr<Sprite>& out);
    // Any other asset by address, handed back as its address (fonts, clips, templates).
    bool ReadAddress(const char* key, std::string& out);

    // A reference to another object of the same instantiation, by path relative to the template's root
    // ("Top/CoinLabel"), or "" for none. Resolved after the whole tree exists.
    bool ReadRef(const char* key, Ref<GameObject>& out);
    template <class T>
    bool ReadRef(const char* key, Ref<T>& out) {
        return ReadRefWith(key, [&out](GameObject* go) { out = Ref<T>(go ? go->GetComponent<T>() : nullptr); },
                           T::StaticTypeName());
    }
    template <class T>
    bool ReadRefList(const char* key, std::vector<Ref<T>>& out) {
        return ReadRefListWith(key, [&out](std::vector<GameObject*> gos) {
            out.clear();
            for (GameObject* go : gos) out.emplace_back(go ? go->GetComponent<T>() : nullptr);
        });
    }

    void Error(const std::string& message);
    TemplateContext& context() { return _ctx; }
    GameObject* owner() const { return _owner; }

private:
    bool ReadRefWith(const char* key, std::function<void(GameObject*)> set, const char* componentType);
    bool ReadRefListWith(const char* key, std::function<void(std::vector<GameObject*>)> set);
    bool TypeError(const char* key, const char* expected);
    const nlohmann::json& _fields;
    TemplateContext& _ctx;
    GameObject* _owner;
    std::string _type;
};

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        // Adds the component to `go` (or, for a transform kind, replaces the transform) and reads its fields.
        std::function<Component*(GameObject* go, FieldReader& reader)> create;
    };

    template <class C>
    static bool Register(const char* name, std::function<void(FieldReader&, C&)> read = nullptr) {
        Entry e;
        e.name = name;
        e.create = [read](GameObject* go, FieldReader& r) -> Component* {
            C* c = nullptr;
            if constexpr (std::is_base_of_v<Transform, C>) {
                c = dynamic_cast<C*>(go->transform());
                if (!c) c = static_cast<C*>(go->ReplaceTransform(std::make_unique<C>()));
            } else {
                c = go->AddComponent<C>();
            }
            if (read) read(r, *c);
            return c;
        };
        return Add(std::move(e));
    }
    static bool Add(Entry e);
    static const Entry* Find(const std::string& name);
    static std::vector<std::string> Names();
};

#define VT_REGISTER_COMPONENT(Class, ...)                                                                      \
    namespace {                                                                                                \
    [[maybe_unused]] const bool vtRegistered_##Class =                                                         \
        ::engine::ComponentRegistry::Register<Class>(#Class __VA_OPT__(, std::function<void(::engine::FieldReader&, Class&)>(__VA_ARGS__))); \
    }

} // namespace engine
