// Reads the "fields" object of one component in a template, for the component's registration
// (ComponentRegistry.h). Every Read is optional: an absent key keeps the default; a present key of
// the wrong shape records an error naming the file, the object path, the component and the field,
// and keeps the default. References to other objects are only recorded here and set after the
// whole tree exists.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Sprite;
class TemplateContext;

class FieldReader {
public:
    FieldReader(const nlohmann::json& fields, TemplateContext& ctx, GameObject* owner,
                std::string componentType);

    bool Has(const char* key) const;
    const nlohmann::json* Raw(const char* key) const;

    bool Read(const char* key, bool& out);
    bool Read(const char* key, int& out);
    bool Read(const char* key, float& out);
    bool Read(const char* key, double& out);
    bool Read(const char* key, std::string& out);
    bool Read(const char* key, Vec2& out);  // [x, y]
    bool Read(const char* key, Vec3& out);  // [x, y, z] or [x, y] (z kept)
    bool Read(const char* key, Vec4& out);  // [x, y, z, w]
    bool Read(const char* key, Color& out); // "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] in 0..1
    bool Read(const char* key, Rect& out);  // [x, y, w, h]
    bool Read(const char* key, std::vector<std::string>& out);
    bool Read(const char* key, std::vector<float>& out);
    bool Read(const char* key, std::vector<int>& out);
    bool Read(const char* key, std::vector<Vec2>& out);
    // An enumeration written as its name (one of `names`, index = value) or as its number.
    bool ReadEnum(const char* key, int& out, const std::vector<std::string>& names);
    template <class E> bool ReadEnum(const char* key, E& out, const std::vector<std::string>& names) {
        int v = static_cast<int>(out);
        bool ok = ReadEnum(key, v, names);
        out = static_cast<E>(v);
        return ok;
    }

    // A sprite by asset address ("Assets/VantorelleGame/Bundles/UI/props/props_coin.png"); "" for none.
    bool ReadSprite(const char* key, std::shared_ptr<Sprite>& out);
    // Sprites by address, in order ("treasureSprites": ["Assets/.../key.png", ...]).
    bool ReadSpriteList(const char* key, std::vector<std::shared_ptr<Sprite>>& out);
    // Any other asset by address, checked to exist and handed back as its address; "" for none.
    bool ReadAddress(const char* key, std::string& out);

    // A reference to another object of the same instantiation by path ("Top/CoinLabel", "." for the
    // template's root; in a scene the first segment names a root object), or "" for none.
    bool ReadRef(const char* key, Ref<GameObject>& out);
    template <class T> bool ReadRef(const char* key, Ref<T>& out) {
        return ReadRefWith(
            key,
            [&out](GameObject* go) {
                out = Ref<T>(go ? go->GetComponent<T>() : nullptr);
                return !go || out.Get() != nullptr;
            },
            T::StaticTypeName());
    }
    template <class T> bool ReadRefList(const char* key, std::vector<Ref<T>>& out) {
        const char* type = nullptr;
        if constexpr (!std::is_same_v<T, GameObject>) type = T::StaticTypeName();
        return ReadRefListWith(
            key,
            [&out](const std::vector<GameObject*>& gos) {
                out.clear();
                int missing = -1;
                for (size_t i = 0; i < gos.size(); ++i) {
                    GameObject* go = gos[i];
                    if constexpr (std::is_same_v<T, GameObject>) {
                        out.emplace_back(go);
                    } else {
                        out.emplace_back(go ? go->GetComponent<T>() : nullptr);
                        if (go && !out.back() && missing < 0) missing = static_cast<int>(i);
                    }
                }
                return missing;
            },
            type);
    }

    // Records an error about this component ("<file>: <path>: <Type>: <message>").
    void Error(const std::string& message);
    TemplateContext& context() { return _ctx; }
    GameObject* owner() const { return _owner; }
    const std::string& componentType() const { return _type; }
    // Keys of the fields object that no Read/Has/Raw asked for (likely typing mistakes).
    std::vector<std::string> UnreadKeys() const;

private:
    // `set` returns false when the object lacks the component the field wants.
    bool ReadRefWith(const char* key, std::function<bool(GameObject*)> set, const char* componentType);
    // `set` returns the index of the first object lacking the component, or -1.
    bool ReadRefListWith(const char* key, std::function<int(const std::vector<GameObject*>&)> set,
                         const char* componentType);
    const nlohmann::json* Get(const char* key);
    bool TypeError(const char* key, const char* expected);
    void FieldError(const char* key, const std::string& message);
    bool ReadFloats(const char* key, float* out, size_t minCount, size_t maxCount, const char* expected);

    const nlohmann::json& _fields;
    TemplateContext& _ctx;
    GameObject* _owner;
    std::string _type;
    mutable std::set<std::string> _asked;
};

} // namespace engine
