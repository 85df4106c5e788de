/*
 * Answers Java calls, permission checks and property lookups from the device profile in the app
 * configuration. The typed calls go through CallStatic and check the type of its result.
 * Permissions also have state for the current run, guarded by one mutex: RequestUserPermission
 * writes it, HasUserAuthorizedPermission looks there before the profile, and Reset clears it.
 */
#include "engine/platform/AndroidBridge.h"

#include <map>
#include <mutex>

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {

struct State {
    std::mutex mutex;
    std::map<std::string, bool> granted; // answers given by the user during this run
    std::map<std::string, int> requests;
};
// Built on first use, so callers running during static initialisation find it ready.
State& St() {
    static State s;
    return s;
}

// The profile's member `name` (class and permission names hold dots, so no dotted lookup).
const nlohmann::json* ProfileMember(const char* name) {
    // Gives null when the profile is absent, is not an object or lacks the member, so callers need
    // a single null test before checking the type.
    const nlohmann::json* profile = AppConfig::Find("deviceProfile");
    if (!profile || !profile->is_object()) return nullptr;
    auto it = profile->find(name);
    return it == profile->end() ? nullptr : &*it;
}

} // namespace

std::optional<nlohmann::json> AndroidBridge::CallStatic(const std::string& className,
                                                        const std::string& method,
                                                        const std::vector<nlohmann::json>& args,
                                                        std::string* error) {
    (void)args; // the profile answers by class and method only
    const nlohmann::json* calls = ProfileMember("staticCalls");
    if (calls && calls->is_object()) {
        auto cls = calls->find(className);
        if (cls != calls->end() && cls->is_object()) {
            auto m = cls->find(method);
            if (m != cls->end()) return *m;
            // The class is known here and just the method is missing. A missing profile, section
            // or class falls through to the class error below.
            if (error) *error = "no static method " + method + " on " + className;
            return std::nullopt;
        }
    }
    if (error) *error = "no Java class " + className;
    return std::nullopt;
}

bool AndroidBridge::CallStaticInt(const std::string& className, const std::string& method, int& out) {
    auto r = CallStatic(className, method);
    // The type must match exactly: a profile value of 33 is accepted, 33.0 or "33" is not. On
    // failure out keeps its old value.
    if (!r || !r->is_number_integer()) return false;
    out = r->get<int>();
    return true;
}

bool AndroidBridge::CallStaticString(const std::string& className, const std::string& method,
                                     std::string& out) {
    auto r = CallStatic(className, method);
    if (!r || !r->is_string()) return false;
    out = r->get<std::string>();
    return true;
}

bool AndroidBridge::HasUserAuthorizedPermission(const std::string& permission) {
    {
        // The inner block releases the lock before the profile is consulted.
        std::lock_guard lock(St().mutex);
        auto it = St().granted.find(permission);
        // An answer recorded in this run wins over the profile, so a permission listed as false
        // reads true once a request has granted it.
        if (it != St().granted.end()) return it->second;
    }
    const nlohmann::json* perms = ProfileMember("permissions");
    if (!perms || !perms->is_object()) return false;
    auto it = perms->find(permission);
    // An unlisted permission, or one whose value is not a boolean, counts as denied.
    return it != perms->end() && it->is_boolean() && it->get<bool>();
}

void AndroidBridge::RequestUserPermission(const std::string& permission) {
    const nlohmann::json* grant = ProfileMember("grantOnRequest");
    bool grants = grant && grant->is_boolean() && grant->get<bool>();
    {
        std::lock_guard lock(St().mutex);
        ++St().requests[permission];
        // Without grantOnRequest no refusal is stored; the request is counted and the profile's
        // own answer continues to apply.
        if (grants) St().granted[permission] = true;
    }
    Debug::Log("AndroidBridge: permission requested " + permission + (grants ? " (granted)" : ""));
}

int AndroidBridge::RequestCount(const std::string& permission) {
    std::lock_guard lock(St().mutex);
    auto it = St().requests.find(permission);
    // Uses find rather than indexing, so asking about a permission does not add an entry for it.
    return it == St().requests.end() ? 0 : it->second;
}

std::string AndroidBridge::GetSystemProperty(const std::string& name, const std::string& defaultValue) {
    const nlohmann::json* props = ProfileMember("systemProperties");
    if (!props || !props->is_object()) return defaultValue;
    auto it = props->find(name);
    // A property stored as anything but a string gives the default, with no conversion.
    return it != props->end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void AndroidBridge::Reset() {
    // Once both maps are empty, permission checks follow the profile again.
    std::lock_guard lock(St().mutex);
    St().granted.clear();
    St().requests.clear();
}

} // namespace engine
