/*
 * Stores float and vector properties under ids shared by all materials, raising the version only
 * when a set changes something.
 */
#include "engine/ui/Material.h"

#include <unordered_map>

namespace engine {

// Ids start at 1 and follow the order of first use.
int Material::PropertyToID(const std::string& name) {
    static std::unordered_map<std::string, int> ids;
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    int id = static_cast<int>(ids.size()) + 1;
    ids.emplace(name, id);
    return id;
}

void Material::SetFloat(int id, float v) {
    auto it = _floats.find(id);
    // A first write counts as a change even if it equals the getter's default.
    if (it != _floats.end() && it->second == v) return;
    _floats[id] = v;
    ++_version;
}

float Material::GetFloat(int id) const {
    auto it = _floats.find(id);
    return it == _floats.end() ? 0.f : it->second;
}

void Material::SetVector(int id, Vec4 v) {
    auto it = _vectors.find(id);
    if (it != _vectors.end() && it->second == v) return;
    _vectors[id] = v;
    ++_version;
}

Vec4 Material::GetVector(int id) const {
    auto it = _vectors.find(id);
    return it == _vectors.end() ? Vec4{} : it->second;
}

bool Material::HasProperty(const std::string& name) const {
    // Asking about a new name assigns it an id but adds no property.
    int id = PropertyToID(name);
    return _floats.count(id) || _vectors.count(id);
}

} // namespace engine
