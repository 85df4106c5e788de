// The player's profile: wallet (coins, hints), progress (levels passed and won), the tutorial and
// no-advertisement flags and the lives. AddProp and CostProp are the only ways other parts change the
// wallet; each change is stored and flushed at once and broadcast with the category, delta and total
// (Event_CoinChange, Event_HintChange), then as a whole (Event_PropEarned, Event_PropSpent); the
// counters go out as Event_PlayerCounterChange. Analytics listens to those events: the records know
// nothing of the services. The life system is complete but off while GameConst::IsEnablePlayerLife is.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Singleton.h"
#include "game/data/Bonus.h"
#include "game/data/PlayerLifeData.h"

namespace engine {
class Sprite;
}

class PlayerData : public Singleton<PlayerData> {
public:
    int coin = 0;
    int b_level = 0;
    int b_play = 0;
    int hint = 0;
    PlayerLifeData life;
    bool is_remove_ad = false;
    bool is_complete_new_user_tutorial = false;

    // Start-up: reads every field with its default, then the life record, then starts the countdown.
    void InitData();
    PlayerLifeData InitLifeData();

    // A main level was won: counters up, listeners told, everything flushed.
    void LevelSuccess();
    void CompleteTutorial();
    bool IsNewUser() const { return b_level == 0 && !is_complete_new_user_tutorial; }
    void CheatSetBLevel(int level);
    void SetRemoveAD(bool removed);

    void AddProp(const std::string& category, EPropId id, int value);
    void AddProp(const std::string& category, const Bonus* bonus);
    void AddProps(const std::string& category, const std::vector<Bonus>* bonuses);
    void CostProp(const std::string& category, EPropId id, int value);
    void CostProp(const std::string& category, const Bonus* bonus);
    void EarnCoin(const std::string& category, int value);
    // Refused (logged, nothing changes) when the price is above the balance.
    bool CostCoin(const std::string& category, int value);
    int GetPropNum(EPropId id) const;
    int GetPropCostCoin(EPropId id) const;
    // The coin or hint icon, held by the resource kit under "Props"; null for other ids.
    std::shared_ptr<engine::Sprite> GetPropSprite(EPropId id) const;

    bool IsLifeUnlimited() const { return life.isUnlimited; }
    bool IsLifeFull() const;
    bool HasEnoughLife(int cost) const;
    void AddLife(const std::string& category, int add);
    void CostLife(const std::string& category, int value);
    void AddUnlimitedLifeTime(const std::string& category, int64_t span);
    void RecoverOneLife();
    void OverUnlimitedLife();
    void SaveLifeData();

private:
    friend class Singleton<PlayerData>;
    PlayerData() = default;
    void RefreshCountDown();
};
