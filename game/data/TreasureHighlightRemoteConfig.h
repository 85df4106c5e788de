// Which display modes highlight the next treasure ("treasure_highlight"). The level layer names its
// display mode by LevelPlayType; modes outside the four (the acceptance mode) pass nullopt.
#pragma once
#include <optional>

#include "game/data/IRemoteConfig.h"
#include "game/data/LevelPlayType.h"

class TreasureHighlightRemoteConfig : public IRemoteConfig {
public:
    bool enable = false;
    bool is_all_enable = false;
    bool is_stage_enable = false;
    bool is_replenish_enable = false;
    bool is_single_enable = false;

    std::string remoteKey() const override { return "treasure_highlight"; }
    void InitConfig() override;
    void FromJson(const nlohmann::json& j) override;

    // False when off or when there is no mode; otherwise the mode's own switch.
    bool IsCanTreasureHighlight(std::optional<LevelPlayType> mode) const;
};
