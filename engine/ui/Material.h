// A UI material: a shader name and named float and vector properties set by name or by property id.
// The UI draws one effect beyond plain colour and texture, "UI/HoleMask": a graphic drawn everywhere
// except inside a circle whose centre "_Center" (x, y in the root canvas's local space) and radius
// "_Slider" (canvas units) are properties; the tutorial darkens the screen with it. Other shader names
// draw as the default material. It does not compile or run shaders.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Material {
public:
    static constexpr const char* HoleMaskShader = "UI/HoleMask";

    explicit Material(std::string shader = "UI/Default") : _shader(std::move(shader)) {}
    static std::shared_ptr<Material> Create(const std::string& shader) {
        return std::make_shared<Material>(shader);
    }

    const std::string& shader() const { return _shader; }
    std::string name;

    // Property names map to stable ids for the process (the shader property id of the well-known model).
    static int PropertyToID(const std::string& name);

    void SetFloat(const std::string& name, float v) { SetFloat(PropertyToID(name), v); }
    void SetFloat(int id, float v);
    float GetFloat(const std::string& name) const { return GetFloat(PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetVector(const std::string& name, Vec4 v) { SetVector(PropertyToID(name), v); }
    void SetVector(int id, Vec4 v);
    Vec4 GetVector(const std::string& name) const { return GetVector(PropertyToID(name)); }
    Vec4 GetVector(int id) const;
    bool HasProperty(const std::string& name) const;

    // Bumped on every change, so graphics using the material rebuild their mesh.
    uint64_t version() const { return _version; }

private:
    std::string _shader;
    std::map<int, float> _floats;
    std::map<int, Vec4> _vectors;
    uint64_t _version = 1;
};

} // namespace engine
