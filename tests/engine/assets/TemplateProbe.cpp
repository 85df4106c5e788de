/*
 * Binds JSON field names to TplProbe members, one reader call per field; a name without a call
 * here is reported as unknown.
 */
#include "TemplateProbe.h"

namespace vt_test {

VT_REGISTER_COMPONENT(TplProbe, [](engine::FieldReader& r, TplProbe& c) {
    r.Read("flag", c.flag);
    r.Read("count", c.count);
    r.Read("speed", c.speed);
    r.Read("big", c.big);
    r.Read("label", c.label);
    r.Read("v2", c.v2);
    r.Read("v3", c.v3);
    r.Read("v4", c.v4);
    r.Read("color", c.color);
    r.Read("rect", c.rect);
    r.Read("names", c.names);
    r.Read("floats", c.floats);
    r.Read("ints", c.ints);
    r.Read("points", c.points);
    // Names follow the declaration order of ProbeMode, so "Fast" at index 1 pairs with value 1.
    r.ReadEnum("mode", c.mode, {"Slow", "Fast"});
    r.ReadAddress("clip", c.clip);
    r.ReadSprite("sprite", c.sprite);
    r.ReadSpriteList("sprites", c.sprites);
    r.ReadRef("target", c.target);
    r.ReadRef("peer", c.peer);
    r.ReadRefList("peers", c.peers);
    r.ReadRefList("objects", c.objects);
})

} // namespace vt_test
