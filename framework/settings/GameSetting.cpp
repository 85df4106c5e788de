/*
 * Turns the settings JSON into a GameSetting and back, and answers questions about its package
 * list and CDN addresses. FromJson fills a fresh object section by section and gives it out only
 * if every check passed, so a caller gets a complete setting or null. Package methods search the
 * list in order by exact name. The CDN getters ask local storage with the loaded field as the
 * second argument, and the setters change the field and the storage together.
 */
#include "framework/settings/GameSetting.h"

#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/core/LocalStorageKit.h"
#include "framework/core/LogKit.h"

namespace {

// Reads `key` of `obj` into `out` when present; false when it is there with the wrong type.
bool ReadString(const nlohmann::json& obj, const char* key, std::string& out, std::string& error) {
    auto it = obj.find(key);
    // An absent or null field counts as success and leaves the default in place, so older
    // documents with fewer fields still load.
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = std::string("field \"") + key + "\" is not a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Null comes back in two cases: an absent or null section leaves `error` alone, a section of
// another type sets it. The caller therefore has to look at `error` after the call, not just at
// the pointer.
const nlohmann::json* ObjectField(const nlohmann::json& obj, const char* key, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    if (!it->is_object()) error = std::string("field \"") + key + "\" is not an object";
    return it->is_object() ? &*it : nullptr;
}

// May give null, which the callers test; they then work on the loaded fields alone.
LocalStorageKit* Storage() {
    return App::LocalStorage();
}

} // namespace

std::shared_ptr<GameSetting> GameSetting::FromJson(const nlohmann::json& doc, std::string* error) {
    std::string err;
    // Fills the caller's error only when one was passed; the half-filled object is dropped when
    // the function returns.
    auto fail = [&](std::string why) -> std::shared_ptr<GameSetting> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!doc.is_object()) return fail("the document is not an object");
    auto s = std::make_shared<GameSetting>();
    if (auto* p = ObjectField(doc, "platformSetting", err)) {
        PlatformSetting& ps = s->platformSetting;
        // The chain stops at the first field that fails, so `err` names that one field and gets
        // the section's name in front.
        if (!ReadString(*p, "package", ps.package, err) || !ReadString(*p, "company", ps.company, err) ||
            !ReadString(*p, "productName", ps.productName, err) ||
            !ReadString(*p, "keyStoreFilePath", ps.keyStoreFilePath, err) ||
            !ReadString(*p, "keyStorePass", ps.keyStorePass, err) ||
            !ReadString(*p, "keyaliasName", ps.keyaliasName, err) ||
            !ReadString(*p, "keyaliasPass", ps.keyaliasPass, err) ||
            !ReadString(*p, "appleDeveloperTeamID", ps.appleDeveloperTeamID, err))
            return fail("platformSetting: " + err);
    }
    // Still set here only when the section itself had the wrong type, because a bad field inside
    // it has already returned. Without this test such a section would pass as absent.
    if (!err.empty()) return fail(err);
    if (auto* a = ObjectField(doc, "appInfo", err)) {
        if (!ReadString(*a, "appVersion", s->appInfo.appVersion, err) ||
            !ReadString(*a, "appBuildCode", s->appInfo.appBuildCode, err))
            return fail("appInfo: " + err);
    }
    if (!err.empty()) return fail(err);
    if (!ReadString(doc, "buildPipeline", s->buildPipeline, err) ||
        !ReadString(doc, "defaultPackageName", s->defaultPackageName, err) ||
        !ReadString(doc, "hostUrl", s->hostUrl, err) || !ReadString(doc, "cdnUrl", s->cdnUrl, err) ||
        !ReadString(doc, "cdnUrlFallback", s->cdnUrlFallback, err))
        return fail(err);
    // A missing or null list leaves builtinPackageList empty, which is not an error.
    if (auto it = doc.find("builtinPackageList"); it != doc.end() && !it->is_null()) {
        if (!it->is_array()) return fail("field \"builtinPackageList\" is not an array");
        for (const auto& e : *it) {
            if (!e.is_object()) return fail("builtinPackageList: an element is not an object");
            BuiltinPackageElement el;
            if (!ReadString(e, "packageName", el.packageName, err) ||
                !ReadString(e, "generation", el.generation, err) ||
                !ReadString(e, "yooVersion", el.yooVersion, err))
                return fail("builtinPackageList: " + err);
            // An absent play mode keeps EditorSimulateMode. Unlike the string fields, an explicit
            // null is refused here, since null is not an integer.
            if (auto m = e.find("playMode"); m != e.end()) {
                if (!m->is_number_integer())
                    return fail("builtinPackageList: \"playMode\" is not a whole number");
                el.playMode = static_cast<engine::EPlayMode>(m->get<int>());
            }
            s->builtinPackageList.push_back(std::move(el));
        }
    }
    return s;
}

// Uses the same keys as FromJson and writes the play mode as a number, so the result can be read
// back. A new field has to be added in both places. Braced pairs that start with a string become
// JSON objects, not arrays.
nlohmann::json GameSetting::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : builtinPackageList)
        list.push_back({{"packageName", e.packageName},
                        {"playMode", static_cast<int>(e.playMode)},
                        {"generation", e.generation},
                        {"yooVersion", e.yooVersion}});
    const PlatformSetting& p = platformSetting;
    return {{"platformSetting",
             {{"package", p.package},
              {"company", p.company},
              {"productName", p.productName},
              {"keyStoreFilePath", p.keyStoreFilePath},
              {"keyStorePass", p.keyStorePass},
              {"keyaliasName", p.keyaliasName},
              {"keyaliasPass", p.keyaliasPass},
              {"appleDeveloperTeamID", p.appleDeveloperTeamID}}},
            {"appInfo", {{"appVersion", appInfo.appVersion}, {"appBuildCode", appInfo.appBuildCode}}},
            {"buildPipeline", buildPipeline},
            {"builtinPackageList", list},
            {"defaultPackageName", defaultPackageName},
            {"hostUrl", hostUrl},
            {"cdnUrl", cdnUrl},
            {"cdnUrlFallback", cdnUrlFallback}};
}

// The pointer leads into builtinPackageList: it lets the caller edit the entry, but stops being
// valid once the list is cleared or grows. With duplicate names the first entry wins.
BuiltinPackageElement* GameSetting::GetDefaultPackageElement(const std::string& packageName) {
    const std::string& name = packageName.empty() ? defaultPackageName : packageName;
    for (auto& e : builtinPackageList)
        if (e.packageName == name) return &e;
    LogKit::I("不存在该包名 :" + name);
    return nullptr;
}

// Takes the name literally: an empty one is not replaced by the default package, and a miss is not
// logged.
bool GameSetting::HasDefaultPlayMode(const std::string& packageName) const {
    for (const auto& e : builtinPackageList)
        if (e.packageName == packageName) return true;
    return false;
}

// Overwrites the first entry of that name or appends a new one, so calling it twice for a package
// does not add a second entry.
void GameSetting::SetDefaultPackagePlayMode(const std::string& packageName, engine::EPlayMode playMode,
                                            const std::string& generation, const std::string& yooVersion) {
    for (auto& e : builtinPackageList) {
        if (e.packageName == packageName) {
            e.generation = generation;
            e.playMode = playMode;
            e.yooVersion = yooVersion;
            return;
        }
    }
    // The values follow the member order of BuiltinPackageElement, so reordering that struct
    // changes what lands where. Growing the vector can move its elements and invalidate pointers
    // from GetDefaultPackageElement.
    builtinPackageList.push_back({packageName, playMode, generation, yooVersion});
}

// Drops the whole entries, versions and generations included, not only their play modes.
void GameSetting::ClearDefaultPlayMode() {
    builtinPackageList.clear();
}

std::string GameSetting::GetCdnUrl() const {
    LocalStorageKit* ls = Storage();
    return ls ? ls->GetData(Define::LocalStorage::STORAGE_CDN, cdnUrl) : cdnUrl;
}

std::string GameSetting::GetCdnUrlFallback() const {
    LocalStorageKit* ls = Storage();
    return ls ? ls->GetData(Define::LocalStorage::STORAGE_CDN_FALLBACK, cdnUrlFallback) : cdnUrlFallback;
}

// The field is set first, so the new address holds for the loaded copy even when there is no
// storage to keep it.
void GameSetting::SetCdnUrl(const std::string& cdn) {
    cdnUrl = cdn;
    if (LocalStorageKit* ls = Storage()) ls->SetData(Define::LocalStorage::STORAGE_CDN, cdn);
}

void GameSetting::SetCdnUrlFallback(const std::string& cdnFallback) {
    cdnUrlFallback = cdnFallback;
    if (LocalStorageKit* ls = Storage()) ls->SetData(Define::LocalStorage::STORAGE_CDN_FALLBACK, cdnFallback);
}
