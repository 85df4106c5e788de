// The framework's configuration kit (App::Config): brings the configuration package up to date
// through the package download manager and keeps one loaded table per table type, each read from
// one JSON text asset of that package. It lives beside the resource kit it loads through. The game
// defines no table type. Main thread only.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>

#include "delivery/ResKit.h"
#include "delivery/TableBase.h"
#include "engine/async/Task.h"
#include "engine/packages/TextAsset.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"

class ConfigKit {
public:
    static constexpr const char* PackageName = "ConfigPackage";

    // Puts the kit into the host's configuration slot (destroyed with the host).
    static void InstallIntoHost();

    // Brings the package up to date for the generation (the stored version, else the settings
    // element's when its generation matches). A package the settings name in editor simulation is
    // only initialised. The callbacks report the result; missing ones are skipped. The task fails when
    // the download manager's does.
    engine::Task<void> LoadPackage(std::string packageName, std::string generation,
                                   std::function<void()> success, std::function<void()> failure,
                                   std::function<void(float)> progress);
    bool IsInitialized() const { return _isInitialized; }

    // Loads the table T from the text asset at `path` of the configuration package, replacing an
    // earlier T. Fails (nothing stored, the tag kept) when the text cannot be loaded or parsed.
    template <class T> engine::Task<void> LoadConfig(std::string path) {
        static_assert(std::is_base_of_v<TableBase, T> && std::is_default_constructible_v<T>,
                      "a table derives from TableBase and can be made without arguments");
        ResKit* res = App::Res();
        if (!res) throw std::runtime_error("no resource kit to load " + path + " with");
        auto load = res->LoadAssetAsync<engine::TextAsset>(path, path, std::string(PackageName));
        auto text = co_await load;
        if (!text) throw std::runtime_error("cannot load the table text " + path);
        auto table = std::make_shared<T>();
        table->Deserialize(text->text());
        if (_tableDic) (*_tableDic)[std::type_index(typeid(T))] = table;
        res->ReleaseAsset(path, PackageName);
    }

    // The loaded T, or none (and an error) when T was never loaded.
    template <class T> T* GetTable() {
        TableBase* t = Find(typeid(T));
        if (!t) {
            LogKit::E("不存在配置：" + TableBase::TypeName(typeid(T)));
            return nullptr;
        }
        return dynamic_cast<T*>(t);
    }
    template <class T, class TItem> std::shared_ptr<TItem> GetTableItem(int id) {
        T* table = GetTable<T>();
        return table ? table->template GetItem<TItem>(id) : nullptr;
    }

    // Drops every table; the kit is unusable afterwards.
    void Destroy();

private:
    TableBase* Find(const std::type_info& type) const;

    std::unique_ptr<std::map<std::type_index, std::shared_ptr<TableBase>>> _tableDic =
        std::make_unique<std::map<std::type_index, std::shared_ptr<TableBase>>>();
    bool _isInitialized = false;
};
