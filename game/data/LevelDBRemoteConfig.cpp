/*
 * Fills the two table addresses from a JSON object, leaving absent ones unchanged.
 */
#include "game/data/LevelDBRemoteConfig.h"

#include "game/data/JsonFields.h"

void LevelDBRemoteConfig::FromJson(const nlohmann::json& j) {
    JsonFields::RequireObject(j, remoteKey().c_str());
    JsonFields::Read(j, "debug", debug);
    JsonFields::Read(j, "release", release);
}
