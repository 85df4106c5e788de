// The client of the level review server on the studio's network: it fetches the levels under review,
// keeps them for the acceptance list, and reports a level as accepted on the running platform. The
// server's base address is the setting "review.origin" (http or https); every request goes to it +
// "/olvo/fs" + a query, and every reply is a CommonAck envelope whose "data" is JSON text itself.
//
// Each request ends in exactly one of its two handlers: `complete` for a reply with err_code 0 whose
// payload the caller could take, `error` for everything else (no connection, a time-out, an HTTP
// status of 400 or above, a reply too large, a body that is not the envelope, err_code other than
// 0, or a payload the caller could not read), so a caller's busy state always ends.
//
// Level ids and generations from the server become file names, download addresses and query values:
// only names of letters, digits, "_", "-" and "." (never "..") are taken. Main thread only.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Singleton.h"

// One level under review, as the server lists it.
struct AcceptanceDBItemConfig {
    std::string id;  // the bundle's name
    std::string a_g; // Android generation of the bundle on the CDN
    std::string i_g; // iOS generation
    int treasure_num = 0;
    float camera_size = 0;
    float treasure_type_num = 0;
    std::string android_state;
    std::string ios_state;
    std::string size;
};

// The payload of a list reply.
struct AcceptanceLevelConfig {
    std::vector<AcceptanceDBItemConfig> datas;
    // Throws std::runtime_error (or the JSON library's error) on text that is not such an object, on a
    // member of the wrong type, and on an entry whose id or generations are not safe names.
    static AcceptanceLevelConfig Parse(const std::string& text);
};

// The reply envelope.
struct CommonAck {
    int err_code = 0;
    std::string msg;
    std::string data;
    // None for a body that is not the envelope: not a JSON object, err_code missing or not an
    // integer, msg or data present but not text.
    static std::optional<CommonAck> Parse(const std::string& body);
};

class FirebaseServerHelper : public Singleton<FirebaseServerHelper> {
public:
    using Complete = std::function<void(const std::string& data)>;
    using Error = std::function<void()>;

    static constexpr const char* SettingKey = "review.origin";
    static constexpr const char* DefaultOrigin = "http://127.0.0.1:8765";
    static constexpr const char* Path = "/olvo/fs";
    static constexpr int RequestTimeoutSeconds = 180;
    // Replies larger than this fail the request; bodies longer than the log limit are logged by length.
    static constexpr size_t MaxReplyBytes = 4u << 20;
    static constexpr size_t MaxLoggedBytes = 2048;

    // The review state the server gives an accepted level, and the one this client sets on a level it
    // has just reported accepted.
    static constexpr const char* StateAccepted = "资源已验收";
    static constexpr const char* StatePassed = "验收通过";

    // The list: opens the loading popup, fetches, keeps both lists, opens the acceptance list in place
    // of the home screen and unloads the level or preview behind it. A failure closes the loading
    // popup with the toast "Operation Fail".
    void InitLevelList();
    // Reports `levelID` accepted on the running platform; on success the level leaves the
    // not-yet-accepted list and shows "验收通过" in the full one. An unsafe id is refused through
    // `fail_callback` without a request.
    void SetLevelOKMeta(const std::string& levelID, std::function<void()> success_callback,
                        std::function<void()> fail_callback);
    // One request to `uri`, started without waiting; `op` is "GET" or "POST" (an empty form). An
    // exception thrown by `complete` is logged and ends the request through `error`.
    void CreateRequest(const std::string& uri, const std::string& op, Complete complete,
                       Error error = nullptr);

    // Every level of the last list reply, and those not yet accepted on this platform; none before the
    // first reply.
    const std::optional<std::vector<AcceptanceDBItemConfig>>& AllLevelDatas() const { return _allLevelDatas; }
    const std::optional<std::vector<AcceptanceDBItemConfig>>& AllUnArtAcceptanceLevelDatas() const {
        return _allUnArtAcceptanceLevelDatas;
    }

    // The setting without trailing slashes.
    static std::string BaseAddress();
    // Letters, digits, "_", "-" and "."; not empty and never "..".
    static bool IsSafeName(const std::string& name);
    // The entry's review state on the running platform ("Android" or "iOS"), null elsewhere.
    static std::string* PlatformState(AcceptanceDBItemConfig& entry);
    // `text` as the log shows it: whole up to the log limit, else only its length.
    static std::string LogText(const std::string& text);

private:
    friend class Singleton<FirebaseServerHelper>;
    FirebaseServerHelper() = default;

    void TakeList(AcceptanceLevelConfig config);
    static void CloseLoadingWithTip(const std::string& text);

    std::optional<std::vector<AcceptanceDBItemConfig>> _allLevelDatas;
    std::optional<std::vector<AcceptanceDBItemConfig>> _allUnArtAcceptanceLevelDatas;
    // Handlers of requests still under way check it before touching a helper that may be gone.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};
