/*
 * Keeps the level list in memory, indexed directly by level number. Text becomes a separate table
 * through ParseTable, and Init and HotUpdate copy its datas into the live object only when a table
 * came back, so a load without one leaves the current list. Once a table is loaded the object
 * listens for won levels; CacheNextLevel fetches bundles ahead of the player and OnPassMainLevel
 * deletes the one just passed.
 */
#include "game/data/MainLevelDBJsonConfig.h"

#include <exception>

#include "delivery/DownloadUtil.h"
#include "delivery/FileUtil.h"
#include "framework/core/EventKit.h"
#include "framework/core/LogKit.h"
#include "game/data/GameConst.h"
#include "game/data/GameStore.h"
#include "game/data/LevelFile.h"
#include "game/data/PlayerData.h"
#include "game/data/RemoteConfig.h"

MainLevelDBJsonConfig::MainLevelDBJsonConfig() {
    PackageLoadConfig = std::make_unique<::PackageLoadConfig>(PackageAddress);
    PersistentLoadConfig = std::make_unique<::PersistentLoadConfig>(ConfigId);
    // Reading the configuration may ask this catalogue for a hot update (the first fetch already
    // completed); that request waits in WithInstance until the catalogue is stored and loaded.
    _remoteConfig = RemoteConfig::GetConfig<MainLevelDBRemoteConfig>();
    // The stored addresses default to the built-in ones, not to what remote configuration holds now:
    // a catalogue made after a fetch (or from values cached by a run whose download failed) would
    // otherwise take the new address for the one already downloaded and never fetch it.
    auto builtIn = std::make_shared<MainLevelDBRemoteConfig>();
    builtIn->InitConfig();
    StorageHotUpdateConfig = std::make_unique<::StorageHotUpdateConfig>(ConfigId, builtIn);
}

MainLevelDBJsonConfig::~MainLevelDBJsonConfig() {
    if (_subscribed) {
        if (auto* bus = GameStore::Events())
            bus->RemoveEvent(GameConst::Event_IncreaseMainLevel,
                             EventDelegate<>(this, &MainLevelDBJsonConfig::OnPassMainLevel));
    }
}

std::shared_ptr<MainLevelDBJsonConfig> MainLevelDBJsonConfig::ParseTable(const std::string& text) {
    auto j = nlohmann::json::parse(text);
    // A JSON null gives no table, while an object without datas gives an empty one. The difference
    // matters to Init: no table keeps the current list, an empty table replaces it.
    if (j.is_null()) return nullptr;
    if (!j.is_object()) throw std::invalid_argument("MainLevelDB: JSON object expected");
    // The TableOnly constructor skips the remote and storage setup, which a mere carrier of
    // records does not need.
    std::shared_ptr<MainLevelDBJsonConfig> table(new MainLevelDBJsonConfig(TableOnly{}));
    auto it = j.find("datas");
    if (it == j.end() || it->is_null()) return table;
    if (!it->is_array()) throw std::invalid_argument("MainLevelDB: datas must be an array");
    for (auto& entry : *it) {
        auto record = std::make_shared<MainDBItemConfig>();
        record->FromJson(entry);
        if (!record->IsAllowed()) {
            LogKit::E("MainLevelDB: skipped record '" + record->id + "' (a_g '" + record->a_g + "', i_g '" +
                      record->i_g + "'): only letters, digits, '_' and '-' are allowed");
            continue;
        }
        if (std::string why = record->Problem(); !why.empty()) {
            LogKit::E("MainLevelDB: skipped record '" + record->id + "': " + why);
            continue;
        }
        // Position in this list is the level number, so a skipped record moves the later ones
        // down: without record 2, level 2 is the former record 3.
        table->datas.push_back(std::move(record));
    }
    return table;
}

void MainLevelDBJsonConfig::Init() {
    auto table = LoadConfig();
    if (!table) return;
    datas = table->datas;
    // Keeps a repeated Init from subscribing twice.
    if (!_subscribed) {
        if (auto* bus = GameStore::Events()) {
            bus->AddEvent(GameConst::Event_IncreaseMainLevel,
                          EventDelegate<>(this, &MainLevelDBJsonConfig::OnPassMainLevel));
            _subscribed = true;
        }
    }
}

void MainLevelDBJsonConfig::HotUpdate(const std::string& url, bool is_debug, std::function<void()> done) {
    HotUpdateConfig(url, is_debug, [this, done](std::shared_ptr<MainLevelDBJsonConfig> table) {
        // Without a table the list stays and done is not called.
        if (!table) return;
        datas = table->datas;
        if (done) done();
    });
}

std::shared_ptr<MainDBItemConfig> MainLevelDBJsonConfig::GetLevelData(int level) const {
    if (level < 0 || level >= static_cast<int>(datas.size())) return nullptr;
    return datas[level];
}

// With duplicate ids the first record wins.
std::shared_ptr<MainDBItemConfig> MainLevelDBJsonConfig::GetLevelData(const std::string& id) const {
    for (auto& d : datas)
        if (d->id == id) return d;
    return nullptr;
}

void MainLevelDBJsonConfig::CacheNextLevel(int count) {
    const int bLevel = PlayerData::Instance().b_level;
    for (int k = 1; k <= count; ++k) {
        // With b_level 10 and count 3 this looks at levels 11 to 13. Packaged ones use up the
        // count, and the first level past the end of the list stops the loop.
        const int level = bLevel + k;
        if (LevelFile::IsPackaged(level)) continue;
        auto data = GetLevelData(level);
        if (!data) break;
        if (!LevelFile::IsOnDevice(level, *data)) DownloadUtil::AddTask(data->GetDownloadTask());
    }
}

// Exceptions are logged here, so a failed delete does not reach the sender of the event.
void MainLevelDBJsonConfig::OnPassMainLevel() {
    try {
        // b_level was raised before the event went out, so a value of 8 means level 7 was won.
        const int passed = PlayerData::Instance().b_level - 1;
        if (LevelFile::IsPackaged(passed)) return;
        auto data = GetLevelData(passed);
        if (!data) return;
        const std::string path = data->GetDownloadAssetPath();
        if (FileUtil::Exists(path)) FileUtil::DeleteFile(path);
    } catch (const std::exception& e) {
        LogKit::E(std::string(e.what()));
    }
}
