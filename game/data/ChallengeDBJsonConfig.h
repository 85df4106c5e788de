// The challenge catalogue: the list of challenge maps, on the same footing as the main level
// catalogue (a downloaded copy under the id "ChallengeDBJsonConfig", preferred when it reads), but
// without a packaged copy (its address is empty) and without a hot-update address, so a hot update
// does nothing. The game does not use it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/data/QuenvarMapItemConfig.h"
#include "game/data/StorageJsonConfig.h"

class ChallengeDBJsonConfig : public StorageJsonConfig<ChallengeDBJsonConfig> {
public:
    static inline const std::string PackageAddress = "";
    static inline const std::string ConfigId = "ChallengeDBJsonConfig";

    std::vector<std::shared_ptr<QuenvarMapItemConfig>> datas;

    void Init() override;
    void HotUpdate(const std::string& url, bool is_debug, std::function<void()> done) override;

    // {"datas": [...]}; throws on text that is not such a table.
    static std::shared_ptr<ChallengeDBJsonConfig> ParseTable(const std::string& text);
    bool IsEmpty() const { return datas.empty(); }

private:
    friend class StorageJsonConfig<ChallengeDBJsonConfig>;
    struct TableOnly {};
    ChallengeDBJsonConfig();
    explicit ChallengeDBJsonConfig(TableOnly) {}
};
