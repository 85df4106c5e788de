#include "engine/packages/ResourcePackage.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {
bool ReadAllText(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}
bool PlainName(const std::string& s) {
    if (s.empty() || s == "." || s == "..") return false;
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}
} // namespace

EOperationStatus ResourcePackage::InitializeSimulate() {
    _mode = EPlayMode::EditorSimulateMode;
    _version = "Simulate";
    _status = EOperationStatus::Succeed;
    return _status;
}

EOperationStatus ResourcePackage::InitializeHost() {
    _mode = EPlayMode::HostPlayMode;
    _status = EOperationStatus::Failed;
    _error = "host play mode is not available in this build";
    return _status;
}

EOperationStatus ResourcePackage::InitializeOffline(std::shared_ptr<const IDecryptionServices> decryption) {
    _mode = EPlayMode::OfflinePlayMode;
    _decryption = std::move(decryption);
    auto fail = [this](std::string why) {
        _status = EOperationStatus::Failed;
        _error = std::move(why);
        return _status;
    };
    if (!PlainName(_name)) return fail("bad package name '" + _name + "'");
    _folder = Platform::StreamingAssetsPath() + "/yoo/" + _name;
    std::string version;
    if (!ReadAllText(_folder + "/PackageManifest_" + _name + ".version", version))
        return fail("no packaged version file for " + _name + " in " + _folder);
    while (!version.empty() && std::isspace(static_cast<unsigned char>(version.back())))
        version.pop_back();
    if (!PlainName(version)) return fail("bad package version '" + version + "'");
    std::string text;
    if (!ReadAllText(_folder + "/PackageManifest_" + _name + "_" + version + ".json", text))
        return fail("no packaged manifest for " + _name + " " + version);
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j["bundles"].is_array()) return fail("unreadable manifest for " + _name);
    for (auto& b : j["bundles"]) {
        std::string file = b.value("name", "");
        if (!PlainName(file) || !b["assets"].is_array())
            return fail("bad bundle entry in the manifest of " + _name);
        for (auto& a : b["assets"])
            if (a.is_string()) _bundleOf[a.get<std::string>()] = file;
    }
    _version = version;
    _status = EOperationStatus::Succeed;
    return _status;
}

std::shared_ptr<AssetBundle> ResourcePackage::BundleFor(const std::string& address) const {
    auto it = _bundleOf.find(address);
    if (it == _bundleOf.end() || !_decryption) return nullptr;
    auto loaded = _loaded.find(it->second);
    if (loaded != _loaded.end() && loaded->second->isLoaded()) return loaded->second;
    std::string error;
    auto b = _decryption->LoadAssetBundle(_folder + "/" + it->second, &error);
    if (!b) {
        Debug::LogError("ResourcePackage " + _name + ": " + error);
        return nullptr;
    }
    _loaded[it->second] = b;
    return b;
}

bool ResourcePackage::Has(const std::string& address) const {
    if (_status != EOperationStatus::Succeed) return false;
    if (_mode == EPlayMode::EditorSimulateMode) return AssetDatabase::Exists(address);
    return _bundleOf.count(address) != 0;
}

bool ResourcePackage::Read(const std::string& address, std::vector<uint8_t>& out) const {
    out.clear();
    if (_status != EOperationStatus::Succeed) return false;
    if (_mode == EPlayMode::EditorSimulateMode) return AssetDatabase::LoadBytes(address, out);
    auto b = BundleFor(address);
    return b && b->ReadBytes(address, out) == BundleError::None;
}

void ResourcePackage::UnloadUnusedAssets() {
    for (auto& [name, b] : _loaded)
        b->Unload(true);
    _loaded.clear();
}

} // namespace engine
