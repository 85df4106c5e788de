// The registration of a view class: its layer, its template address (also the resource tag the
// template is loaded and released under) and whether closing only hides it. Each view class
// registers once, next to the class, in its .cpp:
//
//     VT_UI_VIEW(HomeView, UILayer::SceneLayer, true)
//
// which also registers the class as a template component. The registry only answers lookups; it
// opens nothing (that is UIKit's business).
#pragma once
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/assets/ComponentRegistry.h"
#include "framework/ui/UILayer.h"

struct UIViewAttribute {
    UIViewAttribute(UILayer uiLayer, std::string path, bool hideWhenRemove)
        : uiLayer(uiLayer), path(std::move(path)), hideWhenRemove(hideWhenRemove) {}

    UILayer uiLayer;
    std::string path;
    bool hideWhenRemove;

    // Where every view template lives: "Assets/VantorelleGame/Bundles/Prefab/Views/" + name + ".prefab".
    static constexpr const char* ViewFolder = "Assets/VantorelleGame/Bundles/Prefab/Views/";
    static std::string PathFor(std::string_view className);

    // Registers (or replaces) the attribute of a view type. False with a logged error when the
    // path is empty.
    static bool Register(std::type_index viewType, UIViewAttribute attribute);
    template <class T> static bool Register(UIViewAttribute attribute) {
        return Register(std::type_index(typeid(T)), std::move(attribute));
    }
    // The attribute of a view type, or none.
    static const UIViewAttribute* Find(std::type_index viewType);
    template <class T> static const UIViewAttribute* Find() { return Find(std::type_index(typeid(T))); }
    // Forgets a registration (tests).
    static void Unregister(std::type_index viewType);
};

// Registers `Class` with its layer and hide flag under the standard template address, and as a
// template component without fields.
#define VT_UI_VIEW(Class, Layer, HideWhenRemove)                                                             \
    VT_REGISTER_COMPONENT(Class)                                                                             \
    VT_UI_VIEW_ATTRIBUTE(Class, Layer, HideWhenRemove)

// Only the attribute, for a view class that registers its component with fields itself.
#define VT_UI_VIEW_ATTRIBUTE(Class, Layer, HideWhenRemove)                                                   \
    namespace {                                                                                              \
    [[maybe_unused]] const bool vtUIView_##Class = UIViewAttribute::Register<Class>(                         \
        UIViewAttribute(Layer, UIViewAttribute::PathFor(#Class), HideWhenRemove));                           \
    }
