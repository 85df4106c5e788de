/*
 * Filters the remote values by key prefix and value form, sends the surviving groups to analytics
 * and then publishes them through Groups().
 */
#include "sdk/ABTestManager.h"

#include <cctype>
#include <exception>

#include "engine/core/Debug.h"
#include "sdk/Analytics.h"
#include "sdk/OlvoSDK.h"
#include "sdk/RemoteConfigManager.h"

namespace Olvo {

namespace {
// The cast matters: std::isalnum is undefined for a negative char.
bool IsGroupName(const std::string& v) {
    if (v.empty() || v.size() > 64) return false;
    for (char c : v)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}
} // namespace

void ABTestManager::Init() {
    engine::Debug::Log("[AB] --- <color=#88ff00>ABTest Init</color>");
    try {
        const auto values = RemoteConfigManager::Instance().GetAllValues();
        engine::Debug::Log("[AB] --- remoteConfig Counts: " + std::to_string(values.size()));
        std::map<std::string, std::string> groups;
        for (const auto& [key, value] : values) {
            // A key must be longer than the prefix: "ab_" alone is passed over, "ab_shop" is kept
            // under its full name.
            if (key.size() <= Prefix.size() || key.compare(0, Prefix.size(), Prefix) != 0) continue;
            if (!IsGroupName(value)) {
                engine::Debug::LogWarning("[AB] --- skipped " + key + ": not a group name");
                continue;
            }
            groups[key] = value;
        }
        for (const auto& [key, group] : groups)
            Analytics::SetUserProperty(key, group);
        // Replaces the whole map, so tests gone from the configuration disappear. An exception
        // before this point leaves the previous groups in place.
        _groups = std::move(groups);
    } catch (const std::exception& e) {
        OlvoSDK::CrashLogException(std::string("[AB] ") + e.what());
        engine::Debug::LogError(std::string("[AB] --- ABTest Init failed: ") + e.what());
    }
}

} // namespace Olvo
