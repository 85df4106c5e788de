// Addresses of the level catalogue copies on the content host ("main_level_db"). A freshly fetched
// value asks the catalogue for a hot update from its release address.
#pragma once
#include "game/data/LevelDBRemoteConfig.h"

class MainLevelDBRemoteConfig : public LevelDBRemoteConfig {
public:
    std::string remoteKey() const override { return "main_level_db"; }
    void InitConfig() override;
    void FetchRemoteSuccess() override;
};
