// Base of a JSON table that ships with the application, may have a downloaded copy (preferred at
// start), and can be hot-updated from an address. T is the table class; it provides
// `static std::shared_ptr<T> ParseTable(const std::string&)` (throws on text it cannot read).
//
// A hot update downloads to a staging file first; only a copy that parses replaces the downloaded
// copy and moves the stored address, so a broken download never costs the copy that worked.
// Creating the instance is re-entrancy safe: work asked for through WithInstance while the instance
// is being built runs right after it is stored and initialised.
#pragma once
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "delivery/DownloadUtil.h"
#include "delivery/FileUtil.h"
#include "delivery/PathUtil.h"
#include "delivery/ResKit.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/packages/TextAsset.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "game/data/GameConst.h"
#include "game/data/PackageLoadConfig.h"
#include "game/data/PersistentLoadConfig.h"
#include "game/data/StorageHotUpdateConfig.h"

template <class T> class StorageJsonConfig {
public:
    virtual ~StorageJsonConfig() = default;

    static T& Instance() {
        if (_instance) return *_instance;
        if (_creating) throw std::logic_error("StorageJsonConfig: Instance read while it is being created");
        _creating = true;
        try {
            _instance.reset(new T());
            _instance->Init();
        } catch (...) {
            _creating = false;
            _pending.clear();
            throw;
        }
        _creating = false;
        auto pending = std::move(_pending);
        _pending.clear();
        for (auto& action : pending)
            action(*_instance);
        return *_instance;
    }
    // Runs `action` on the instance: now, or (while it is being created) once it is ready.
    static void WithInstance(std::function<void(T&)> action) {
        if (_instance)
            action(*_instance);
        else if (_creating)
            _pending.push_back(std::move(action));
        else
            action(Instance());
    }
    static bool HasInstance() { return _instance != nullptr; }
    // Drops the instance (tests; a new run).
    static void DestroyInstance() {
        _instance.reset();
        _pending.clear();
        _creating = false;
    }

    // Makes sure the table exists and is loaded; nothing else.
    void Touch() {}

    virtual void Init() = 0;
    virtual void HotUpdate(const std::string& url, bool is_debug, std::function<void()> done) = 0;

    std::unique_ptr<::PackageLoadConfig> PackageLoadConfig;
    std::unique_ptr<::PersistentLoadConfig> PersistentLoadConfig;
    std::unique_ptr<::StorageHotUpdateConfig> StorageHotUpdateConfig;

    // The downloaded copy when it reads, else the packaged one, else null.
    std::shared_ptr<T> LoadConfig() {
        if (PersistentLoadConfig) {
            // A downloaded copy without entries is no better than none.
            if (auto t = LoadConfigFromPersistent(); t && !t->IsEmpty()) return t;
        }
        if (PackageLoadConfig) return LoadConfigFromPackage();
        return nullptr;
    }

    std::shared_ptr<T> LoadConfigFromPersistent() {
        const std::string& path = PersistentLoadConfig->PersistentFilePath;
        if (path.empty() || !FileUtil::Exists(path)) return nullptr;
        try {
            auto bytes = FileUtil::ReadFile(path);
            if (!bytes) return nullptr;
            return T::ParseTable(std::string(bytes->begin(), bytes->end()));
        } catch (const std::exception& e) {
            LogKit::E(std::string("LoadConfigFromPersistent Exception: ") + e.what());
            return nullptr;
        }
    }

    std::shared_ptr<T> LoadConfigFromPackage() {
        const std::string& address = PackageLoadConfig->LocationPath;
        std::optional<std::string> text;
        ResKit* res = App::Res();
        if (res && res->DefaultPackage()) {
            if (auto asset = res->template LoadAsset<engine::TextAsset>(address, GameConst::ResTag_Config))
                text = asset->text();
        } else {
            // No resource package yet (tools, tests without a launcher): straight from the assets.
            text = engine::AssetDatabase::LoadText(address);
        }
        if (!text) {
            LogKit::E("LoadConfigFromPackage: " + address + " is null");
            return nullptr;
        }
        try {
            return T::ParseTable(*text);
        } catch (const std::exception& e) {
            LogKit::E(std::string("LoadConfigFromPackage Exception: ") + e.what());
            return nullptr;
        }
    }

    using TableCallback = std::function<void(std::shared_ptr<T>)>;

    // Downloads the table from `url` unless that is the address of the copy downloaded last.
    void HotUpdateConfig(const std::string& url, bool is_debug, TableCallback callback) {
        if (!StorageHotUpdateConfig || url.empty()) return;
        if (url == StorageHotUpdateConfig->StoredUrl(is_debug)) return;
        CheatHotUpdateConfig(url, is_debug, std::move(callback));
    }

    // The same without the address check (the debug panel's fetch buttons).
    void CheatHotUpdateConfig(const std::string& url, bool is_debug, TableCallback callback) {
        if (!StorageHotUpdateConfig || url.empty()) return;
        auto task = std::make_shared<DownloadTask>(url, TaskModule::LevelDB, StagingId(), Suffix::Json);
        task->AddSuccessCallback(DownloadTask::Handler([this, url, is_debug, callback](DownloadTask& t) {
            OnHotUpdateSuccessCallback(t.SavePath(), url, is_debug, callback);
        }));
        DownloadUtil::AddTask(task);
    }

    // The staging copy arrived: it replaces the downloaded copy and moves the stored address only when
    // it reads as a table with entries.
    void OnHotUpdateSuccessCallback(const std::string& savePath, const std::string& url, bool is_debug,
                                    const TableCallback& callback) {
        if (!FileUtil::Exists(savePath)) {
            LogKit::E("LoadConfigFromPersistent: " + savePath + " is not exist");
            return;
        }
        std::shared_ptr<T> table;
        try {
            auto bytes = FileUtil::ReadFile(savePath);
            if (bytes) table = T::ParseTable(std::string(bytes->begin(), bytes->end()));
        } catch (const std::exception& e) {
            engine::Debug::LogException(std::string("HotUpdate ") + url + ": " + e.what());
        }
        if (!table || table->IsEmpty()) {
            engine::Debug::LogError("HotUpdate " + url + ": no usable table; the earlier copy stays");
            FileUtil::DeleteFile(savePath);
            return;
        }
        if (PersistentLoadConfig && !PersistentLoadConfig->PersistentFilePath.empty()) {
            std::error_code ec;
            std::filesystem::rename(savePath, PersistentLoadConfig->PersistentFilePath, ec);
            if (ec) {
                engine::Debug::LogError("HotUpdate " + url +
                                        ": cannot replace the downloaded copy: " + ec.message());
                FileUtil::DeleteFile(savePath);
                return;
            }
        }
        StorageHotUpdateConfig->SetStoredUrl(is_debug, url);
        if (callback) callback(table);
    }

    // The download id of the staging copy.
    std::string StagingId() const { return StorageHotUpdateConfig->Id + "_download"; }

private:
    static inline std::unique_ptr<T> _instance;
    static inline bool _creating = false;
    static inline std::vector<std::function<void(T&)>> _pending;
};
