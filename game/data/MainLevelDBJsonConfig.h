// The main level catalogue: the ordered list of levels (the player's b_level indexes it). Loaded at
// start from the downloaded copy or the packaged one, hot-updated from the address in remote
// configuration. Records whose id or generations may not become path parts are skipped.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/data/MainDBItemConfig.h"
#include "game/data/MainLevelDBRemoteConfig.h"
#include "game/data/StorageJsonConfig.h"

class MainLevelDBJsonConfig : public StorageJsonConfig<MainLevelDBJsonConfig> {
public:
    static inline const std::string PackageAddress = "Assets/VantorelleGame/Bundles/Configs/MainLevelDB.json";
    static inline const std::string ConfigId = "MainLevelDBJsonConfig";

    std::vector<std::shared_ptr<MainDBItemConfig>> datas;

    ~MainLevelDBJsonConfig() override;

    void Init() override;
    void HotUpdate(const std::string& url, bool is_debug, std::function<void()> done) override;

    std::shared_ptr<MainDBItemConfig> GetLevelData(int level) const;
    std::shared_ptr<MainDBItemConfig> GetLevelData(const std::string& id) const;
    // Queues the bundles of the next `count` downloadable levels that are not on disk yet.
    void CacheNextLevel(int count);
    // A main level was won: its downloaded bundle is no longer needed.
    void OnPassMainLevel();

    // {"datas": [...]} with the allowed records in order; throws on text that is not such a table.
    static std::shared_ptr<MainLevelDBJsonConfig> ParseTable(const std::string& text);
    bool IsEmpty() const { return datas.empty(); }
    // The catalogue-address configuration taken when the catalogue was created.
    const std::shared_ptr<MainLevelDBRemoteConfig>& RemoteConfigAtCreation() const { return _remoteConfig; }

private:
    friend class StorageJsonConfig<MainLevelDBJsonConfig>;
    struct TableOnly {};
    MainLevelDBJsonConfig();
    explicit MainLevelDBJsonConfig(TableOnly) {}

    std::shared_ptr<MainLevelDBRemoteConfig> _remoteConfig;
    bool _subscribed = false;
};
