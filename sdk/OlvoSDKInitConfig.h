// The start options the application hands to OlvoSDK::Init, built through OlvoSDKInitConfig::Builder,
// and their text form for the start-up log.
#pragma once
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace Olvo {

// Declared ahead because the two classes need each other: Builder returns this type, while the
// builder holds a complete OlvoSDKInitConfig and so has to be defined after it.
class OlvoSDKInitConfigBuilder;

class OlvoSDKInitConfig {
public:
    // When true, neither Init nor StartAds runs the consent flow, and advertisements wait for
    // StartAdsWithCustomConsent.
    bool UseCustomConsent = false;
    // Goes into the default advertisement options only; options passed by the application are not
    // changed by it.
    bool AutoLoadWhenAdsReady = true;
    bool AutoNotificationPermission = true;
    bool AutoRecordFinishedLevels = false;
    std::string CustomServiceKey;
    std::string BannerBackgroundColor = "#00000040";
    bool DebugMode = false;
    bool EnableDebugLogEvent = false;
    std::function<void(std::string)> OnAdjustDeeplinkCallback;

    const std::map<std::string, nlohmann::json>& DefaultRemoteData() const { return _defaultRemoteData; }
    // A null map keeps the current one.
    void SetDefaultRemoteData(const std::map<std::string, nlohmann::json>* data) {
        // Copies the whole map over the current one without merging: a map holding only b replaces
        // one holding a. The caller keeps its own map.
        if (data) _defaultRemoteData = *data;
    }

    static OlvoSDKInitConfigBuilder Builder();
    // "------- Custom InitConfig -------" lines with one tabbed line per option.
    std::string ToString() const;

private:
    std::map<std::string, nlohmann::json> _defaultRemoteData;
};

// Collects options in a private configuration, starting from its defaults. Each setter returns the
// same builder, so calls can be chained, and the last value set for an option wins.
class OlvoSDKInitConfigBuilder {
public:
    OlvoSDKInitConfigBuilder& SetUseCustomConsent(bool v) { return Set(_c.UseCustomConsent, v); }
    OlvoSDKInitConfigBuilder& SetAutoLoadWhenAdsReady(bool v) { return Set(_c.AutoLoadWhenAdsReady, v); }
    OlvoSDKInitConfigBuilder& SetAutoNotificationPermission(bool v) {
        return Set(_c.AutoNotificationPermission, v);
    }
    OlvoSDKInitConfigBuilder& SetAutoRecordFinishedLevels(bool v) {
        return Set(_c.AutoRecordFinishedLevels, v);
    }
    OlvoSDKInitConfigBuilder& SetCustomServiceKey(std::string v) {
        return Set(_c.CustomServiceKey, std::move(v));
    }
    OlvoSDKInitConfigBuilder& SetBannerBackgroundColor(std::string v) {
        return Set(_c.BannerBackgroundColor, std::move(v));
    }
    OlvoSDKInitConfigBuilder& SetDebugMode(bool v) { return Set(_c.DebugMode, v); }
    OlvoSDKInitConfigBuilder& SetEnableDebugLogEvent(bool v) { return Set(_c.EnableDebugLogEvent, v); }
    OlvoSDKInitConfigBuilder& SetDefaultRemoteData(const std::map<std::string, nlohmann::json>* data) {
        _c.SetDefaultRemoteData(data);
        return *this;
    }
    OlvoSDKInitConfigBuilder& SetOnAdjustDeeplinkCallback(std::function<void(std::string)> cb) {
        return Set(_c.OnAdjustDeeplinkCallback, std::move(cb));
    }
    // Returns a copy, so the builder can be changed and used again without touching a
    // configuration built earlier.
    OlvoSDKInitConfig Build() const { return _c; }

private:
    // Field and value types are deduced separately so that a moved string is moved into the field
    // while a plain bool is copied.
    template <class T, class V> OlvoSDKInitConfigBuilder& Set(T& field, V&& v) {
        field = std::forward<V>(v);
        return *this;
    }
    OlvoSDKInitConfig _c;
};

} // namespace Olvo
