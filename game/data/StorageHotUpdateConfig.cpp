/*
 * Reads and writes a table's two download addresses in local storage, falling back to those of the
 * configuration it holds. That configuration must not be null, since both the keys and the
 * fallbacks are read from it.
 */
#include "game/data/StorageHotUpdateConfig.h"

#include "framework/core/LocalStorageKit.h"
#include "game/data/GameStore.h"

StorageHotUpdateConfig::StorageHotUpdateConfig(std::string id,
                                               std::shared_ptr<LevelDBRemoteConfig> remoteConfig)
    : Id(std::move(id)), _remoteConfig(std::move(remoteConfig)) {}

std::string StorageHotUpdateConfig::storageSaveDebugUrl() const {
    auto* s = GameStore::Storage();
    return s ? s->GetData(DebugKey(), _remoteConfig->debug) : _remoteConfig->debug;
}

std::string StorageHotUpdateConfig::storageSaveReleaseUrl() const {
    auto* s = GameStore::Storage();
    return s ? s->GetData(ReleaseKey(), _remoteConfig->release) : _remoteConfig->release;
}

// Without storage the address is not kept, and the getter goes on returning the configuration's
// own.
void StorageHotUpdateConfig::SetStorageSaveDebugUrl(const std::string& url) {
    if (auto* s = GameStore::Storage()) s->SetData(DebugKey(), url);
    GameStore::Save();
}

void StorageHotUpdateConfig::SetStorageSaveReleaseUrl(const std::string& url) {
    if (auto* s = GameStore::Storage()) s->SetData(ReleaseKey(), url);
    GameStore::Save();
}

// The modes are stored apart, so a debug download does not make the release address count as
// already fetched.
void StorageHotUpdateConfig::SetStoredUrl(bool isDebug, const std::string& url) {
    if (isDebug)
        SetStorageSaveDebugUrl(url);
    else
        SetStorageSaveReleaseUrl(url);
}
