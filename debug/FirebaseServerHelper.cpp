/*
 * Fetches the list of review levels from a server, keeps it in memory and reports accepted levels
 * back. InitLevelList and SetLevelOKMeta both send through CreateRequest, which unwraps the reply
 * into a CommonAck and passes its data text to the caller's callback. For the list, that text is
 * itself JSON, which AcceptanceLevelConfig::Parse reads and TakeList stores as a full and a
 * not-yet-accepted list. Replies can arrive late, so the callbacks check a weak reference to _life
 * before touching members.
 */
#include "debug/FirebaseServerHelper.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "debug/AcceptanceListView.h"
#include "engine/core/AppConfig.h"
#include "engine/web/WebRequest.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/core/Utility.h"
#include "framework/net/HttpKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/PlatformUtil.h"
#include "game/data/TipUtil.h"
#include "game/level/RadaVevLevelController.h"
#include "game/level/prompts/LoadingView.h"
#include "game/screens/home/HomeView.h"

namespace {

using Json = nlohmann::ordered_json;

// An absent or null field reads as empty text, while a value of another type throws and so rejects
// the whole reply.
std::string Text(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return "";
    if (!it->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not text");
    return it->get<std::string>();
}

// Absent or null gives zero. Any JSON number is accepted, so 2.7 read as int becomes 2.
template <class T> T Number(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return T{};
    if (!it->is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
    return it->get<T>();
}

AcceptanceDBItemConfig EntryOf(const Json& j) {
    if (!j.is_object()) throw std::runtime_error("a level entry is not an object");
    AcceptanceDBItemConfig e;
    e.id = Text(j, "id");
    e.a_g = Text(j, "a_g");
    e.i_g = Text(j, "i_g");
    e.treasure_num = Number<int>(j, "treasure_num");
    e.camera_size = Number<float>(j, "camera_size");
    e.treasure_type_num = Number<float>(j, "treasure_type_num");
    e.android_state = Text(j, "android_state");
    e.ios_state = Text(j, "ios_state");
    e.size = Text(j, "size");
    // The id is required, since the check also refuses an empty name. The two generation names
    // below may be empty and are checked only when present.
    if (!FirebaseServerHelper::IsSafeName(e.id))
        throw std::runtime_error("level id \"" + FirebaseServerHelper::LogText(e.id) +
                                 "\" is not a safe name");
    for (const std::string* g : {&e.a_g, &e.i_g})
        if (!g->empty() && !FirebaseServerHelper::IsSafeName(*g))
            throw std::runtime_error("level " + e.id + ": generation \"" + FirebaseServerHelper::LogText(*g) +
                                     "\" is not a safe name");
    return e;
}

} // namespace

// A missing or null "datas" means an empty list. One bad entry throws and discards the whole list,
// so the caller never receives part of it.
AcceptanceLevelConfig AcceptanceLevelConfig::Parse(const std::string& text) {
    Json j = Utility::Json::Deserialize<Json>(text);
    if (!j.is_object()) throw std::runtime_error("the level list is not an object");
    auto it = j.find("datas");
    AcceptanceLevelConfig config;
    if (it == j.end() || it->is_null()) return config;
    if (!it->is_array()) throw std::runtime_error("\"datas\" is not a list");
    for (const Json& entry : *it)
        config.datas.push_back(EntryOf(entry));
    return config;
}

// Reads the outer envelope and turns every parsing failure into nullopt. The code must be a JSON
// integer: 0 is accepted, but "0" and 0.0 are not.
std::optional<CommonAck> CommonAck::Parse(const std::string& body) {
    try {
        Json j = Utility::Json::Deserialize<Json>(body);
        if (!j.is_object()) return std::nullopt;
        auto code = j.find("err_code");
        if (code == j.end() || !code->is_number_integer()) return std::nullopt;
        CommonAck ack;
        ack.err_code = code->get<int>();
        ack.msg = Text(j, "msg");
        ack.data = Text(j, "data");
        return ack;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string FirebaseServerHelper::BaseAddress() {
    std::string origin = engine::AppConfig::GetString(SettingKey, DefaultOrigin);
    // Removes all trailing slashes, however many the setting holds, before the callers append
    // Path.
    while (!origin.empty() && origin.back() == '/')
        origin.pop_back();
    return origin;
}

// Allows ASCII letters, digits, underscore, hyphen and dot, but no two dots in a row: "lv_1.2"
// passes, while "a..b", "a/b" and an empty name do not. The ranges are spelled out so the result
// does not depend on the locale.
bool FirebaseServerHelper::IsSafeName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

// The pointer leads into the given entry and is valid only as long as that entry stays in place.
// Platforms other than Android and iOS get null, which callers must check.
std::string* FirebaseServerHelper::PlatformState(AcceptanceDBItemConfig& entry) {
    std::string platform = PlatformUtil::GetPlatformName();
    if (platform == "Android") return &entry.android_state;
    if (platform == "iOS") return &entry.ios_state;
    return nullptr;
}

// Text over the limit is replaced by its size and not cut, so a multi-byte character is never
// split in the log.
std::string FirebaseServerHelper::LogText(const std::string& text) {
    if (text.size() <= MaxLoggedBytes) return text;
    return "<" + std::to_string(text.size()) + " bytes>";
}

// Either callback may be empty. An op other than GET or POST throws before anything is sent; later
// failures reach the error callback instead. If complete throws, error runs after it, so complete
// should finish what can fail before it changes state.
void FirebaseServerHelper::CreateRequest(const std::string& uri, const std::string& op, Complete complete,
                                         Error error) {
    // Exceptions from the error callback are logged here so they do not escape into the web
    // request's callback.
    auto fail = [error] {
        if (!error) return;
        try {
            error();
        } catch (const std::exception& e) {
            LogKit::E(std::string("Firebase Storage: ") + e.what());
        }
    };
    std::shared_ptr<engine::WebRequest> request;
    if (op == "GET")
        request = engine::WebRequest::Get(uri);
    else if (op == "POST")
        request = engine::WebRequest::Post(uri, "");
    else
        throw std::invalid_argument("FirebaseServerHelper::CreateRequest: op \"" + op +
                                    "\" is not GET or POST");
    request->SetTimeout(RequestTimeoutSeconds);
    request->SetMaxBodyBytes(MaxReplyBytes);
    std::weak_ptr<int> life = _life;
    request->Send([life, complete = std::move(complete), fail](engine::WebRequest& done) {
        // Once _life is gone neither callback runs, because they may hold a pointer to the helper.
        if (life.expired()) return;
        if (done.result() != engine::WebResult::Success) {
            LogKit::E("Firebase Storage 网络错误: " + done.error());
            fail();
            return;
        }
        std::string body = done.text();
        LogKit::I("Firebase Storage 接收成功: " + LogText(body));
        std::optional<CommonAck> ack = CommonAck::Parse(body);
        if (!ack) {
            LogKit::E("Firebase Storage: the reply is not the server's envelope");
            fail();
            return;
        }
        // A successful transfer is not enough: the server reports its own refusal through a
        // non-zero err_code.
        if (ack->err_code != 0) {
            LogKit::E("Firebase Storage: err_code " + std::to_string(ack->err_code) + " " +
                      LogText(ack->msg));
            fail();
            return;
        }
        try {
            if (complete) complete(ack->data);
        } catch (const std::exception& e) {
            LogKit::E(std::string("Firebase Storage: the reply could not be taken: ") + e.what());
            fail();
        }
    });
}

void FirebaseServerHelper::CloseLoadingWithTip(const std::string& text) {
    if (UIKit* ui = App::UI()) ui->Close<LoadingView>();
    TipUtil::ShowTip(text);
}

void FirebaseServerHelper::TakeList(AcceptanceLevelConfig config) {
    _allLevelDatas = std::move(config.datas);
    // Creates the list even if no entry qualifies, so readers can tell an empty list from one
    // never loaded.
    _allUnArtAcceptanceLevelDatas.emplace();
    // Each entry is copied, so the two lists are independent and a later state change has to be
    // made in both. PlatformState points into this copy, which is why the state is tested before
    // the entry is moved away.
    for (AcceptanceDBItemConfig entry : *_allLevelDatas) {
        const std::string* state = PlatformState(entry);
        if (state && *state != StateAccepted) _allUnArtAcceptanceLevelDatas->push_back(std::move(entry));
    }
}

void FirebaseServerHelper::InitLevelList() {
    UIKit* ui = App::UI();
    if (ui) ui->OpenSync<LoadingView>();
    try {
        std::weak_ptr<int> life = _life;
        CreateRequest(
            BaseAddress() + Path + "?action=get_list", "GET",
            [this, life](const std::string& data) {
                LogKit::I(LogText(data));
                // Parsing comes before TakeList, so a malformed reply throws while the previous
                // lists are still intact; CreateRequest then runs the error callback, which closes
                // the loading view.
                AcceptanceLevelConfig config = AcceptanceLevelConfig::Parse(data);
                if (life.expired()) return;
                // The lists must be stored before the view opens, since it reads them as it
                // enters.
                TakeList(std::move(config));
                if (UIKit* kit = App::UI()) {
                    kit->OpenSync<AcceptanceListView>();
                    kit->Close<HomeView>();
                }
                CloseLoadingWithTip("Operation Success");
                RadaVevLevelController::Instance().UnloadLevel(true).Forget();
            },
            [] { CloseLoadingWithTip("Operation Fail"); });
    } catch (const std::exception& e) {
        LogKit::E(e.what());
        CloseLoadingWithTip("Operation Exception Fail");
    }
}

void FirebaseServerHelper::SetLevelOKMeta(const std::string& levelID, std::function<void()> success_callback,
                                          std::function<void()> fail_callback) {
    // A refused id calls fail_callback at once, before this method returns, and no request is
    // sent.
    if (!IsSafeName(levelID)) {
        LogKit::E("Firebase Storage: level id \"" + LogText(levelID) + "\" is not a safe name");
        if (fail_callback) fail_callback();
        return;
    }
    // Query values are percent-encoded, whatever the platform name or id holds.
    std::string uri = HttpKit::UrlAppendParams(
        BaseAddress() + Path, HttpKit::StringMap{{"action", "set_state"},
                                                 {"platform", PlatformUtil::GetPlatformName()},
                                                 {"filename", levelID}});
    std::weak_ptr<int> life = _life;
    CreateRequest(
        uri, "POST",
        [this, life, levelID, success_callback](const std::string&) {
            if (life.expired()) return;
            // After the server confirms, both local lists are brought up to date without fetching
            // again. This precedes success_callback, so a view it refreshes already reads the new
            // state.
            if (_allUnArtAcceptanceLevelDatas)
                std::erase_if(*_allUnArtAcceptanceLevelDatas, [&](const auto& e) { return e.id == levelID; });
            if (_allLevelDatas) {
                auto it = std::find_if(_allLevelDatas->begin(), _allLevelDatas->end(),
                                       [&](const auto& e) { return e.id == levelID; });
                if (it != _allLevelDatas->end())
                    if (std::string* state = PlatformState(*it)) *state = StatePassed;
            }
            if (success_callback) success_callback();
        },
        fail_callback);
}
