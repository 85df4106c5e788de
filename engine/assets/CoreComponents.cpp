// Template fields of the engine core's own components.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

VT_REGISTER_COMPONENT(Transform, [](FieldReader& r, Transform& t) {
    Vec3 p = t.localPosition();
    if (r.Read("position", p)) t.SetLocalPosition(p);
    float rot = t.localRotationZ();
    if (r.Read("rotation", rot)) t.SetLocalRotationZ(rot);
    Vec3 s = t.localScale();
    if (r.Read("scale", s)) t.SetLocalScale(s);
})

} // namespace engine
