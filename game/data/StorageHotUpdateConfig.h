// A JSON table's hot-update settings: the download id and the two stored addresses (debug and
// release) of the copy downloaded last, keyed "<remoteKey>_debug" / "<remoteKey>_release". The
// defaults are the addresses of the configuration given (the built-in ones for the catalogue).
#pragma once
#include <memory>
#include <string>

#include "game/data/LevelDBRemoteConfig.h"

class StorageHotUpdateConfig {
public:
    StorageHotUpdateConfig(std::string id, std::shared_ptr<LevelDBRemoteConfig> remoteConfig);

    std::string Id;

    std::string storageSaveDebugUrl() const;
    std::string storageSaveReleaseUrl() const;
    // Stored and flushed at once.
    void SetStorageSaveDebugUrl(const std::string& url);
    void SetStorageSaveReleaseUrl(const std::string& url);
    std::string StoredUrl(bool isDebug) const {
        return isDebug ? storageSaveDebugUrl() : storageSaveReleaseUrl();
    }
    void SetStoredUrl(bool isDebug, const std::string& url);

    std::string DebugKey() const { return _remoteConfig->remoteKey() + "_debug"; }
    std::string ReleaseKey() const { return _remoteConfig->remoteKey() + "_release"; }

private:
    std::shared_ptr<LevelDBRemoteConfig> _remoteConfig;
};
