#include "sdk/DeviceUtil.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/AndroidBridge.h"
#include "sdk/QZTConfig.h"

namespace Olvo {

bool DeviceUtil::GetDeviceInfo() {
    if (IsGetDeviceInfoSuccess) return true;
    engine::Debug::Log("[SDK] --- GetAndroidDeviceInfo:: " + BridgeClass + ": getDeviceInfo<string>");
    std::string result;
    if (!engine::AndroidBridge::CallStaticString(BridgeClass, "getDeviceInfo", result)) {
        engine::Debug::LogError("GetDeviceInfo: the bridge gave no device information");
        return false;
    }
    engine::Debug::Log("GetDeviceInfo:" + result);
    if (result.empty()) return false;
    IsGetDeviceInfoSuccess = ParseDeviceInfo(result);
    return IsGetDeviceInfoSuccess;
}

bool DeviceUtil::ParseDeviceInfo(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find('$', start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    std::string* fields[] = {
        &QZTConfig::QZT_BRAND,    &QZTConfig::QZT_LANGUAGE, &QZTConfig::QZT_MODEL,       nullptr,
        &QZTConfig::QZT_TIMEZONE, &QZTConfig::QZT_LOCALE,   &QZTConfig::QZT_COUNTRY_CODE};
    for (size_t i = 0; i < 7 && i < parts.size(); ++i)
        if (fields[i]) *fields[i] = parts[i];
    if (parts.size() < 7) {
        engine::Debug::LogError("GetDeviceInfo: expected 7 parts, got " + std::to_string(parts.size()));
        return false;
    }
    return true;
}

} // namespace Olvo
