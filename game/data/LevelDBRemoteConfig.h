// Base of configurations that name a downloadable JSON table by its debug and release addresses.
#pragma once
#include "game/data/IRemoteConfig.h"

class LevelDBRemoteConfig : public IRemoteConfig {
public:
    std::string debug;
    std::string release;

    void FromJson(const nlohmann::json& j) override;
};
