/*
 * Reads the challenge catalogue into a separate table object, then hands that table's record list
 * to the live catalogue, both in Init and after a hot update. When no table comes back, the
 * current records stay as they were.
 */
#include "game/data/ChallengeDBJsonConfig.h"

#include <stdexcept>

ChallengeDBJsonConfig::ChallengeDBJsonConfig() {
    PackageLoadConfig = std::make_unique<::PackageLoadConfig>(PackageAddress);
    PersistentLoadConfig = std::make_unique<::PersistentLoadConfig>(ConfigId);
}

std::shared_ptr<ChallengeDBJsonConfig> ChallengeDBJsonConfig::ParseTable(const std::string& text) {
    auto j = nlohmann::json::parse(text);
    // The text null yields no table at all, while an object with "datas" absent or null yields an
    // empty one.
    if (j.is_null()) return nullptr;
    if (!j.is_object()) throw std::invalid_argument("ChallengeDB: JSON object expected");
    // The TableOnly tag skips creating the two loaders, since this object only carries records.
    std::shared_ptr<ChallengeDBJsonConfig> table(new ChallengeDBJsonConfig(TableOnly{}));
    auto it = j.find("datas");
    if (it == j.end() || it->is_null()) return table;
    if (!it->is_array()) throw std::invalid_argument("ChallengeDB: datas must be an array");
    for (auto& entry : *it) {
        auto record = std::make_shared<QuenvarMapItemConfig>();
        record->FromJson(entry);
        table->datas.push_back(std::move(record));
    }
    return table;
}

void ChallengeDBJsonConfig::Init() {
    if (auto table = LoadConfig()) datas = table->datas;
}

void ChallengeDBJsonConfig::HotUpdate(const std::string& url, bool is_debug, std::function<void()> done) {
    HotUpdateConfig(url, is_debug, [this, done](std::shared_ptr<ChallengeDBJsonConfig> table) {
        if (!table) return;
        datas = table->datas;
        if (done) done();
    });
}
