/*
 * Binds the authored field names of a level scene to the members of its scene component, so a key
 * changed here must also change in the authored data.
 */
#include "game/level/RadaVevSceneData.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"

VT_REGISTER_COMPONENT(RadaVevSceneData, [](engine::FieldReader& r, RadaVevSceneData& c) {
    r.Read("cameraPos", c.cameraPos);
    r.Read("cameraSize", c.cameraSize);
    r.Read("mapLeftBottom", c.mapLeftBottom);
    r.Read("mapRightTop", c.mapRightTop);
    r.Read("treasureNum", c.treasureNum);
    r.ReadSpriteList("treasureSprites", c.treasureSprites);
    r.ReadSprite("promptTexture", c.promptTexture);
})
