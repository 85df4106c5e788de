/*
 * Picks the version of a package to ask for, then either initialises the package through the
 * resource kit or hands it to PackageDownloadMgr. Both routes report through the caller's
 * callbacks, and success also sets the flag behind IsInitialized. Find looks tables up in the
 * dictionary that LoadConfig fills and Destroy drops.
 */
#include "delivery/ConfigKit.h"

#include "delivery/PackageDownloadMgr.h"
#include "framework/settings/GameSettingData.h"

void ConfigKit::InstallIntoHost() {
    App::InstallKit<ConfigKit>(
        AppKitSlot::Config, [](App&) { return std::make_unique<ConfigKit>(); }, nullptr,
        [](ConfigKit& kit) { kit.Destroy(); });
}

engine::Task<void> ConfigKit::LoadPackage(std::string packageName, std::string generation,
                                          std::function<void()> success, std::function<void()> failure,
                                          std::function<void(float)> progress) {
    // For an element of the same generation, stored "1.2" and element "1.0" give "1.2"; with
    // nothing stored the result is "1.0". An empty generation skips the store. If neither source
    // fits, the version is passed on empty.
    std::string version;
    if (!generation.empty())
        if (LocalStorageKit* storage = App::LocalStorage())
            version = storage->GetData(PackageDownloadMgr::VersionKey(generation), "");
    GameSetting* setting = GameSettingData::Setting();
    BuiltinPackageElement* element = setting ? setting->GetDefaultPackageElement(packageName) : nullptr;
    if (element && element->generation == generation && version.empty()) version = element->yooVersion;
    auto loaded = [this, success] {
        _isInitialized = true;
        LogKit::I("加载成功");
        if (success) success();
    };
    if (element && element->playMode == engine::EPlayMode::EditorSimulateMode) {
        // The package asked for is initialised from the content folder, and its result reported.
        ResKit* res = App::Res();
        auto op = res ? res->InitSimulatePackage(packageName) : nullptr;
        if (op) co_await engine::AsyncOperationBase::Wait(op);
        // The package's own status decides, not op: without any operation, a package that is
        // already initialised still counts as loaded.
        auto package = res ? res->TryGetPackage(packageName) : nullptr;
        if (package && package->InitializeStatus() == engine::EOperationStatus::Succeed) {
            loaded();
        } else {
            LogKit::E("ConfigKit: package " + packageName + " did not initialise" +
                      (op ? ": " + op->Error() : std::string()));
            if (failure) failure();
        }
        co_return;
    }
    // Named first: GCC 12 destroys temporaries of a co_await's arguments twice.
    std::function<void()> onSuccess = loaded;
    // Calling an empty std::function throws bad_function_call, so the manager gets wrappers that
    // test first.
    std::function<void()> onFail = [failure] {
        if (failure) failure();
    };
    std::function<void(float)> onProgress = [progress](float p) {
        if (progress) progress(p);
    };
    auto download = PackageDownloadMgr::Instance().DownLoadPackage(packageName, generation, version,
                                                                   onSuccess, onFail, onProgress);
    co_await download;
}

TableBase* ConfigKit::Find(const std::type_info& type) const {
    // Null after Destroy. The key is the exact type, so a table loaded as a derived class is not
    // found under its base.
    if (!_tableDic) return nullptr;
    auto it = _tableDic->find(std::type_index(type));
    return it == _tableDic->end() ? nullptr : it->second.get();
}

void ConfigKit::Destroy() {
    if (_tableDic) _tableDic->clear();
    _tableDic.reset();
}
