/*
 * Keeps component types in one map by name, from which the other methods look up, list and remove.
 * The first entry under a name stays and a second is refused. The map has no lock, and its order
 * makes Names come out sorted.
 */
#include "engine/assets/ComponentRegistry.h"

#include <map>

#include "engine/core/Debug.h"

namespace engine {

namespace {
std::map<std::string, ComponentRegistry::Entry>& Entries() {
    // Filled during static initialisation from many files: constructed on first use.
    static auto* entries = new std::map<std::string, ComponentRegistry::Entry>();
    return *entries;
}
} // namespace

bool ComponentRegistry::Add(Entry e) {
    if (e.name.empty() || !e.create) {
        Debug::LogError("ComponentRegistry: a component type needs a name and a create function");
        return false;
    }
    auto& m = Entries();
    if (m.count(e.name)) {
        Debug::LogError("ComponentRegistry: component type \"" + e.name + "\" is registered twice");
        return false;
    }
    // The key needs its own copy, since e is moved into the entry along with its name.
    std::string name = e.name;
    m.emplace(std::move(name), std::move(e));
    return true;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) {
    auto& m = Entries();
    auto it = m.find(name);
    // Points into the map: adding other names leaves it valid, removing this one does not.
    return it == m.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Entries())
        out.push_back(k);
    return out;
}

bool ComponentRegistry::Remove(const std::string& name) {
    return Entries().erase(name) > 0;
}

} // namespace engine
