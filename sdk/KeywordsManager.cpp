/*
 * Decides once whether the player is a target, then builds the targeting keywords from the days
 * since first open, the level and the remote rules. Install clears the old list first and stores
 * the new one only after handing it to the mediation, so Keywords stays empty for anyone not
 * marked.
 */
#include "sdk/KeywordsManager.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/cloud/CloudCommon.h"
#include "engine/core/Debug.h"
#include "engine/platform/PrefsStore.h"
#include "sdk/ADService.h"
#include "sdk/OlvoSDK.h"
#include "sdk/QZTConfig.h"
#include "sdk/RemoteConfigManager.h"

namespace Olvo {

namespace {
constexpr int64_t kDayMillis = 24LL * 60 * 60 * 1000;

// Counts whole days: 36 hours after the first open gives 1. A stored time that does not parse
// gives 0, and so does one that lies in the future.
int DaysSinceFirstOpen() {
    long long first = 0;
    try {
        first = std::stoll(QZTConfig::FIRST_OPEN_TIME());
    } catch (const std::exception&) {
        return 0;
    }
    const int64_t days = (engine::cloud::NowMillis() - first) / kDayMillis;
    return days < 0 ? 0 : static_cast<int>(days);
}

// The result tells a missing key from a value of 0, so "max_level": 0 is a real cap. A value of
// the wrong type throws, which rejects the whole rule list.
bool IntOr(const nlohmann::json& rule, const char* key, int& out) {
    if (!rule.contains(key)) return false;
    if (!rule[key].is_number_integer()) throw std::invalid_argument(std::string(key) + " is not an integer");
    out = rule[key].get<int>();
    return true;
}
} // namespace

void KeywordsManager::Install(int bLevel) {
    _keywords.clear();
    // A stored 0 also counts as decided, so a later change in IsNewUser does not alter the mark.
    if (!engine::PrefsStore::HasKey(TargetKey)) {
        const bool target = OlvoSDK::IsNewUser();
        engine::PrefsStore::SetInt(TargetKey, target ? 1 : 0);
        engine::Debug::Log(Tag + " " + Version +
                           (target ? " User is new installing. Mark user as target...."
                                   : " User is not new installing. Skip user...."));
    }
    if (engine::PrefsStore::GetInt(TargetKey, 0) != 1) return;

    const int lt = DaysSinceFirstOpen();
    // These two must stay first: the error path below keeps exactly the first two entries.
    std::vector<std::string> keywords = {"lt:" + std::to_string(lt), "b_level:" + std::to_string(bLevel)};
    const std::string text = RemoteConfigManager::Instance().GetString(RemoteKey, "");
    if (!text.empty()) {
        try {
            auto rules = nlohmann::json::parse(text);
            if (!rules.is_array()) throw std::invalid_argument("not a list of rules");
            for (const auto& rule : rules) {
                if (!rule.is_object() || !rule.contains("keyword") || !rule["keyword"].is_string())
                    throw std::invalid_argument("a rule without a keyword");
                int minLevel = 0, maxLevel = 0, maxDays = 0;
                IntOr(rule, "min_level", minLevel);
                const bool capLevel = IntOr(rule, "max_level", maxLevel);
                const bool capDays = IntOr(rule, "max_days", maxDays);
                // Bounds are inclusive: with "max_level": 10, level 10 gets the keyword and level
                // 11 does not.
                if (bLevel >= minLevel && (!capLevel || bLevel <= maxLevel) && (!capDays || lt <= maxDays))
                    keywords.push_back(rule["keyword"].get<std::string>());
            }
        } catch (const std::exception& e) {
            // A bad rule list hands over the built-in keywords only.
            engine::Debug::LogError(Tag + " unreadable " + RemoteKey + ": " + e.what());
            OlvoSDK::CrashLogException(Tag + " unreadable " + RemoteKey + ": " + e.what());
            // Rules ahead of the bad one may already have added keywords; this drops them again.
            keywords.resize(2);
        }
    }
    engine::Debug::Log(Tag + " " + Version + " is inited. LT:" + std::to_string(lt));
    ADService::Instance().Mediation().SetTargetingKeywords(keywords);
    _keywords = std::move(keywords);
}

} // namespace Olvo
