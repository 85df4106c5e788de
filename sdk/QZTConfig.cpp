/*
 * Keeps the SDK's identifiers as text in the engine's preference store and holds no copy in
 * memory, so a read sees the latest stored value. The first-open time and the device id are made
 * and stored by their first read; the session token comes from the cloud suite instead.
 */
#include "sdk/QZTConfig.h"

#include "engine/cloud/CloudCommon.h"
#include "engine/cloud/CloudServices.h"
#include "engine/core/Debug.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PrefsStore.h"

namespace Olvo {

namespace {
std::string Get(const char* key) {
    return engine::PrefsStore::GetString(key, "");
}
} // namespace

std::string QZTConfig::QZT_UID() {
    return Get("QZT_UID");
}
void QZTConfig::SetQZT_UID(const std::string& uid) {
    engine::PrefsStore::SetString("QZT_UID", uid);
}
std::string QZTConfig::QZT_TOKEN() {
    return engine::CloudServices::Suite().SessionToken();
}
std::string QZTConfig::QZT_PUSH_TOKEN() {
    return Get("QZT_PUSH_TOKEN");
}
std::string QZTConfig::QZT_UUID() {
    return Get("QZT_UUID");
}
std::string QZTConfig::FIREBASE_ID() {
    return Get("FIREBASE_ID");
}
void QZTConfig::SetFIREBASE_ID(const std::string& id) {
    engine::PrefsStore::SetString("FIREBASE_ID", id);
}
std::string QZTConfig::ADJUST_ID() {
    return Get("ADJUST_ID");
}
std::string QZTConfig::ADJUST_IDFA() {
    return Get("ADJUST_IDFA");
}
std::string QZTConfig::ADJUST_IDFV() {
    return Get("ADJUST_IDFV");
}
std::string QZTConfig::ADJUST_ADID() {
    return Get("ADJUST_ADID");
}

void QZTConfig::SetADJUST_ADID(const std::string& id) {
    engine::PrefsStore::SetString("ADJUST_ADID", id);
}

// Writes all three as given, so an empty argument overwrites a stored id. ADJUST_ADID has its own
// setter and is not touched.
void QZTConfig::SetAdjustIds(const std::string& adjustId, const std::string& idfv, const std::string& idfa) {
    engine::PrefsStore::SetString("ADJUST_ID", adjustId);
    engine::PrefsStore::SetString("ADJUST_IDFV", idfv);
    engine::PrefsStore::SetString("ADJUST_IDFA", idfa);
}

std::string QZTConfig::FIRST_OPEN_TIME() {
    std::string t = Get("FIRST_OPEN_TIME");
    // A stored time wins, so the result marks the first call ever made, and a later clock change
    // does not move it.
    if (!t.empty()) return t;
    t = std::to_string(engine::cloud::NowMillis());
    engine::PrefsStore::SetString("FIRST_OPEN_TIME", t);
    return t;
}

std::string QZTConfig::QZT_DEVICE_ID() {
    std::string id = Get("SavedDeviceId");
    if (!id.empty()) return id;
    // A random id made once (never derived from the machine).
    id = engine::Platform::DeviceUniqueIdentifier();
    engine::PrefsStore::SetString("SavedDeviceId", id);
    // Set only where an id is made, so QZT_NEWUSER can answer true only after this method has run
    // in the same process.
    _newUser = true;
    engine::Debug::Log(std::string("[SDK] Gen DeviceID with UUID:") + (UsingUUID ? "True" : "False") + " : " +
                       engine::cloud::MaskId(id));
    return id;
}

} // namespace Olvo
