/*
 * Keeps one process-wide map from a view's C++ type to its attribute. Registrations write to it
 * while static objects are being built, and later lookups return pointers into the map itself.
 */
#include "framework/ui/UIViewAttribute.h"

#include <unordered_map>

#include "framework/core/LogKit.h"

namespace {
// Filled during static initialisation from every view's .cpp, so it must exist before first use.
std::unordered_map<std::type_index, UIViewAttribute>& Registry() {
    // Allocated on the first call and never deleted, so it also outlives static objects destroyed
    // at exit.
    static auto* r = new std::unordered_map<std::type_index, UIViewAttribute>();
    return *r;
}
} // namespace

std::string UIViewAttribute::PathFor(std::string_view className) {
    std::string path = ViewFolder;
    path += className;
    path += ".prefab";
    return path;
}

bool UIViewAttribute::Register(std::type_index viewType, UIViewAttribute attribute) {
    if (attribute.path.empty()) {
        LogKit::E(std::string("UIViewAttribute: the view ") + viewType.name() + " needs a template path");
        return false;
    }
    // Registering a type again assigns over the stored value, so a pointer already obtained from
    // Find shows the new attribute.
    Registry().insert_or_assign(viewType, std::move(attribute));
    return true;
}

const UIViewAttribute* UIViewAttribute::Find(std::type_index viewType) {
    auto it = Registry().find(viewType);
    return it == Registry().end() ? nullptr : &it->second;
}

void UIViewAttribute::Unregister(std::type_index viewType) {
    Registry().erase(viewType);
}
