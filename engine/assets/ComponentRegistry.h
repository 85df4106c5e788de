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
// A class derived from Transform (RectTransform) replaces the object's transform instead of being
// added. Field names are the ones the class uses, in camelCase; docs/templates.md has the format.
// Layer libraries are linked whole-archive, so registrations in files nothing else references still run.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/FieldReader.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        // Adds the component to `go` (or, for a transform kind, replaces the transform) and reads its fields.
        std::function<Component*(GameObject* go, FieldReader& reader)> create;
        // Reads fields into a component that already exists (overrides in nested templates); false
        // when `c` is not of this type.
        std::function<bool(Component* c, FieldReader& reader)> apply;
        // Finds the first component of this type on `go`, or null.
        std::function<Component*(GameObject* go)> find;
    };

    template <class C>
    static bool Register(const char* name, std::function<void(FieldReader&, C&)> read = nullptr) {
        static_assert(std::is_base_of_v<Component, C>, "only components can be registered");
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
        e.apply = [read](Component* comp, FieldReader& r) -> bool {
            C* c = dynamic_cast<C*>(comp);
            if (!c) return false;
            if (read) read(r, *c);
            return true;
        };
        e.find = [](GameObject* go) -> Component* { return go ? go->GetComponent<C>() : nullptr; };
        return Add(std::move(e));
    }
    // False (and a logged error) when the name is empty or already taken.
    static bool Add(Entry e);
    static const Entry* Find(const std::string& name);
    static std::vector<std::string> Names();
    // For tests that register throw-away types.
    static bool Remove(const std::string& name);
};

#define VT_REGISTER_COMPONENT(Class, ...)                                                                    \
    namespace {                                                                                              \
    [[maybe_unused]] const bool vtRegistered_##Class = ::engine::ComponentRegistry::Register<Class>(         \
        #Class __VA_OPT__(, std::function<void(::engine::FieldReader&, Class&)>(__VA_ARGS__)));              \
    }

} // namespace engine
