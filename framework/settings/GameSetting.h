// The build's settings asset: the packages that ship with it (play mode, generation, version), the
// default package, the game server's base address and the two CDN base addresses. Setters change the
// loaded copy only (and the stored CDN keys); the asset file is never written. Read it through
// GameSettingData; main thread only.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/settings/AppInfo.h"
#include "framework/settings/BuiltinPackageElement.h"
#include "framework/settings/PlatformSetting.h"

class GameSetting {
public:
    PlatformSetting platformSetting;
    AppInfo appInfo;
    std::string buildPipeline;
    std::vector<BuiltinPackageElement> builtinPackageList;
    std::string defaultPackageName;
    std::string hostUrl;
    std::string cdnUrl;
    std::string cdnUrlFallback;

    // Null (and `error` set) when the document is not a settings asset: not an object, a field of
    // the wrong type, or a play mode that is not a whole number.
    static std::shared_ptr<GameSetting> FromJson(const nlohmann::json& doc, std::string* error = nullptr);
    nlohmann::json ToJson() const;

    // An empty name stands for the default package; none (and an info line) when it is not listed.
    BuiltinPackageElement* GetDefaultPackageElement(const std::string& packageName = {});
    bool HasDefaultPlayMode(const std::string& packageName) const;
    void SetDefaultPackagePlayMode(const std::string& packageName, engine::EPlayMode playMode,
                                   const std::string& generation, const std::string& yooVersion);
    void ClearDefaultPlayMode();

    // The stored address ("STORAGE_CDN" / "STORAGE_CDN_FALLBACK", player-scoped) wins over the asset's.
    std::string GetCdnUrl() const;
    std::string GetCdnUrlFallback() const;
    void SetCdnUrl(const std::string& cdn);
    void SetCdnUrlFallback(const std::string& cdnFallback);
};
