/*
 * Reads a catalogue item from JSON and checks its strings separately: FromJson does not call
 * IsAllowed, so callers must do so before building paths.
 */
#include "game/data/DBItemConfig.h"

#include "delivery/PathUtil.h"
#include "game/data/JsonFields.h"

void DBItemConfig::FromJson(const nlohmann::json& j) {
    JsonFields::RequireObject(j, "DBItemConfig");
    JsonFields::Read(j, "id", id);
    JsonFields::Read(j, "a_g", a_g);
    JsonFields::Read(j, "i_g", i_g);
}

bool DBItemConfig::IsAllowed() const {
    auto generationOk = [](const std::string& g) { return g.empty() || PathUtil::IsSafeId(g); };
    return PathUtil::IsSafeId(id) && generationOk(a_g) && generationOk(i_g);
}
