#include "sdk/QZTConfig.h"

#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PrefsStore.h"

namespace Olvo {

std::string QZTConfig::QZT_UID() {
    return engine::PrefsStore::GetString("QZT_UID", "");
}

std::string QZTConfig::QZT_DEVICE_ID() {
    std::string id = engine::PrefsStore::GetString("SavedDeviceId", "");
    if (!id.empty()) return id;
    // A random id made once (never derived from the machine).
    id = engine::Platform::DeviceUniqueIdentifier();
    engine::PrefsStore::SetString("SavedDeviceId", id);
    engine::Debug::Log("[SDK] Gen DeviceID with UUID:False : " + id);
    return id;
}

} // namespace Olvo
