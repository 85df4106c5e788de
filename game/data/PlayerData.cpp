/*
 * Applies changes to the wallet, progress and lives. A change goes to the member first, then to
 * storage, and where it has an event that follows, so a listener reading this object finds the new
 * value. AddProp and CostProp pick the specific method by id, then flush and send a summary event.
 * Storage and the event bus are looked up at each use and may be absent; changes then live in
 * memory only or go unannounced. Lives also carry two time stamps, where 0 means that nothing is
 * running.
 */
#include "game/data/PlayerData.h"

#include <algorithm>
#include <exception>

#include "delivery/ResKit.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/Sprite.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "framework/core/LocalStorageKit.h"
#include "framework/core/LogKit.h"
#include "game/data/GameConst.h"
#include "game/data/GameStore.h"
#include "game/data/LocalData.h"
#include "game/data/PlayerLifeCountDownMgr.h"
#include "game/data/TimeUtil.h"

namespace {
// The argument types select the event's signature, so they must match what listeners registered
// for. This is why AnnounceCounter builds a std::string: a bare const char* would select a
// different signature.
template <class... A> void Dispatch(const std::string& id, A... args) {
    auto* bus = GameStore::Events();
    if (!bus) return;
    if constexpr (sizeof...(A) == 0)
        bus->DispatchEvent(id, false);
    else
        bus->template DispatchEvent<A...>(id, args..., false);
}
void StoreInt(const std::string& key, int v) {
    if (auto* s = GameStore::Storage()) s->SetData(key, v);
}
void StoreBool(const std::string& key, bool v) {
    if (auto* s = GameStore::Storage()) s->SetData(key, v);
}
void AnnounceCounter(const char* counter, int value) {
    Dispatch(GameConst::Event_PlayerCounterChange, std::string(counter), value);
}
} // namespace

void PlayerData::InitData() {
    auto* s = GameStore::Storage();
    // Without storage the fields keep the values they hold, not the defaults named here.
    if (s) {
        coin = s->GetData(GameConst::StorageKey_Player_Coin, GameConst::Value_PlayerDefaultCoin);
        b_level = s->GetData(GameConst::StorageKey_Player_BLevel, 0);
        b_play = s->GetData(GameConst::StorageKey_Player_BPlay, 0);
        hint = s->GetData(GameConst::StorageKey_Player_Hint, GameConst::Value_PlayerDefaultHint);
        is_remove_ad = s->GetData(GameConst::StorageKey_Player_RemoveAD, false);
        is_complete_new_user_tutorial = s->GetData(GameConst::StorageKey_Player_New_User_Tutorial, false);
    }
    life = InitLifeData();
    PlayerLifeCountDownMgr::Instance()->Init();
}

PlayerLifeData PlayerData::InitLifeData() {
    std::string text;
    if (auto* s = GameStore::Storage()) text = s->GetData(GameConst::StorageKey_Player_Life, std::string());
    PlayerLifeData data;
    bool ok = false;
    if (!text.empty()) {
        try {
            ok = data.FromJson(text);
        } catch (const std::exception& e) {
            LogKit::E(std::string(e.what()));
        }
    }
    // A failed parse may have filled some fields, so the record starts afresh before the defaults
    // go in. Storing it at once gives the next start a readable record.
    if (!ok) {
        data = PlayerLifeData();
        data.SetDefaultValue();
        if (auto* s = GameStore::Storage()) s->SetData(GameConst::StorageKey_Player_Life, data.ToJson());
    }
    return data;
}

// b_level must rise before Event_IncreaseMainLevel, because the level catalogue takes b_level - 1
// as the level just won: winning level 7 makes b_level 8, and bundle 7 is deleted. Listeners to
// that event still see the old b_play. One flush at the end covers both counters.
void PlayerData::LevelSuccess() {
    b_level += 1;
    StoreInt(GameConst::StorageKey_Player_BLevel, b_level);
    AnnounceCounter("b_level", b_level);
    Dispatch(GameConst::Event_IncreaseMainLevel);
    b_play += 1;
    StoreInt(GameConst::StorageKey_Player_BPlay, b_play);
    AnnounceCounter("b_play", b_play);
    LocalData::Instance().ResetCurrentLevelPlayCount();
    GameStore::Save();
}

void PlayerData::CompleteTutorial() {
    is_complete_new_user_tutorial = true;
    StoreBool(GameConst::StorageKey_Player_New_User_Tutorial, true);
    GameStore::Save();
}

// Does not send Event_IncreaseMainLevel, so jumping to a level deletes no downloaded bundle.
void PlayerData::CheatSetBLevel(int level) {
    b_level = level;
    StoreInt(GameConst::StorageKey_Player_BLevel, b_level);
    AnnounceCounter("b_level", b_level);
}

// Stores without flushing; on the way through AddProp the flush follows there.
void PlayerData::SetRemoveAD(bool removed) {
    is_remove_ad = removed;
    StoreBool(GameConst::StorageKey_Player_RemoveAD, removed);
    Dispatch(GameConst::Event_RemoveADChange, removed);
}

// An exception thrown on the way is logged and ends here; whatever was changed before it stays
// changed, and the steps after it are skipped. For RemoveAD the value has no effect on the flag.
void PlayerData::AddProp(const std::string& category, EPropId id, int value) {
    try {
        switch (id) {
        case EPropId::Coin:
            EarnCoin(category, value);
            break;
        case EPropId::Life:
            AddLife(category, value);
            break;
        case EPropId::UnlimitedLife:
            AddUnlimitedLifeTime(category, value);
            break;
        case EPropId::Hint:
            hint += value;
            StoreInt(GameConst::StorageKey_Player_Hint, hint);
            Dispatch(GameConst::Event_HintChange, category, value, hint);
            break;
        case EPropId::RemoveAD:
            SetRemoveAD(true);
            break;
        default:
            break;
        }
        // A crash right after a chest or a purchase must not lose it.
        GameStore::Save();
        Dispatch(GameConst::Event_PropEarned, category, id, value, GetPropNum(id));
    } catch (const std::exception& e) {
        LogKit::E(std::string(e.what()));
    }
}

void PlayerData::AddProp(const std::string& category, const Bonus* bonus) {
    if (bonus) AddProp(category, bonus->id, bonus->value);
}

// Each bonus is stored, flushed and announced on its own, so one that fails does not stop the
// rest.
void PlayerData::AddProps(const std::string& category, const std::vector<Bonus>* bonuses) {
    if (!bonuses) return;
    for (const Bonus& b : *bonuses)
        AddProp(category, &b);
}

void PlayerData::CostProp(const std::string& category, EPropId id, int value) {
    try {
        bool spent = true;
        switch (id) {
        case EPropId::Hint:
            // Hints are taken as far as they go: a cost of 5 with 3 left gives 0, not a refusal.
            hint = std::max(0, hint - value);
            StoreInt(GameConst::StorageKey_Player_Hint, hint);
            // The delta is the amount asked, not the amount taken.
            Dispatch(GameConst::Event_HintChange, category, value, hint);
            break;
        case EPropId::Life:
            CostLife(category, value);
            break;
        case EPropId::Coin:
            spent = CostCoin(category, value);
            break;
        default:
            break;
        }
        // Only a coin price can be refused; nothing was changed then, so there is no flush and no
        // Event_PropSpent.
        if (!spent) return;
        GameStore::Save();
        Dispatch(GameConst::Event_PropSpent, category, id, value, GetPropNum(id));
    } catch (const std::exception& e) {
        LogKit::E(std::string(e.what()));
    }
}

void PlayerData::CostProp(const std::string& category, const Bonus* bonus) {
    if (bonus) CostProp(category, bonus->id, bonus->value);
}

void PlayerData::EarnCoin(const std::string& category, int value) {
    coin += value;
    StoreInt(GameConst::StorageKey_Player_Coin, coin);
    Dispatch(GameConst::Event_CoinChange, category, value, coin);
}

// All or nothing: with 100 coins a price of 100 leaves 0, while 101 is refused. The event carries
// the price as a positive number, as EarnCoin does for its gain, so the sign does not tell the two
// apart.
bool PlayerData::CostCoin(const std::string& category, int value) {
    if (value > coin) {
        LogKit::E("CostCoin refused: price " + std::to_string(value) + " above balance " +
                  std::to_string(coin));
        return false;
    }
    coin -= value;
    StoreInt(GameConst::StorageKey_Player_Coin, coin);
    Dispatch(GameConst::Event_CoinChange, category, value, coin);
    return true;
}

// UnlimitedLife and RemoveAD have no count, so their Event_PropEarned carries a total of 0.
int PlayerData::GetPropNum(EPropId id) const {
    switch (id) {
    case EPropId::Coin:
        return coin;
    case EPropId::Life:
        return life.life;
    case EPropId::Hint:
        return hint;
    default:
        return 0;
    }
}

int PlayerData::GetPropCostCoin(EPropId id) const {
    return id == EPropId::Hint ? GameConst::GetHintCostCoinNum() : 0;
}

std::shared_ptr<engine::Sprite> PlayerData::GetPropSprite(EPropId id) const {
    std::string address;
    if (id == EPropId::Hint)
        address = GameConst::ResIcon_PropHint;
    else if (id == EPropId::Coin)
        address = GameConst::ResIcon_PropCoin;
    else
        return nullptr;
    // Until the resource kit has a default package the icon comes straight from the asset
    // database, without the "Props" tag.
    ResKit* res = App::Res();
    if (res && res->DefaultPackage()) return res->LoadAsset<engine::Sprite>(address, GameConst::ResTag_Props);
    return engine::AssetDatabase::LoadSprite(address);
}

bool PlayerData::IsLifeFull() const {
    return life.life >= GameConst::Value_PlayerMaxLife;
}

bool PlayerData::HasEnoughLife(int cost) const {
    return life.isUnlimited || life.life >= cost;
}

void PlayerData::AddLife(const std::string& category, int add) {
    if (!GameConst::IsEnablePlayerLife) return;
    if (IsLifeFull()) return;
    life.life = std::min(life.life + add, GameConst::Value_PlayerMaxLife);
    // lifeFullTimestamp is the moment the last missing life returns, so each added life brings it
    // one recovery time nearer. With three lives missing, adding 1 leaves two missing and moves
    // the stamp back once; adding 3 or more fills up and clears it to 0.
    if (life.life < GameConst::Value_PlayerMaxLife)
        life.lifeFullTimestamp -= static_cast<int64_t>(add) * GameConst::Value_RecoverOneLifeTime;
    else
        life.lifeFullTimestamp = 0;
    SaveLifeData();
    Dispatch(GameConst::Event_LifeChange, category, add, life.life);
    RefreshCountDown();
}

void PlayerData::CostLife(const std::string& category, int value) {
    if (!GameConst::IsEnablePlayerLife) return;
    if (life.isUnlimited) return;
    // The stamp grows by the lives really taken: asking for 3 with 1 left takes 1 and adds one
    // recovery time.
    int taken = std::min(value, life.life);
    life.life -= taken;
    // From a full set the wait starts now; otherwise it is added to the wait already running.
    int64_t base = life.lifeFullTimestamp == 0 ? TimeUtil::GetCurrentTimeStamp() : life.lifeFullTimestamp;
    life.lifeFullTimestamp = base + static_cast<int64_t>(taken) * GameConst::Value_RecoverOneLifeTime;
    SaveLifeData();
    Dispatch(GameConst::Event_LifeChange, category, 1, life.life);
    RefreshCountDown();
}

void PlayerData::AddUnlimitedLifeTime(const std::string& category, int64_t span) {
    if (!GameConst::IsEnablePlayerLife) return;
    // Lives are filled and their wait cleared, so the player has a full set when the unlimited
    // time ends.
    life.life = GameConst::Value_PlayerMaxLife;
    life.lifeFullTimestamp = 0;
    life.isUnlimited = true;
    // A second grant extends the first: an end stamp of 1000 and a span of 600 give 1600, whatever
    // the clock shows. The span is in the units of the game clock.
    int64_t base =
        life.unlimitedEndTimestamp == 0 ? TimeUtil::GetCurrentTimeStamp() : life.unlimitedEndTimestamp;
    life.unlimitedEndTimestamp = base + span;
    SaveLifeData();
    RefreshCountDown();
    Dispatch(GameConst::Event_UnlimitedLifeStateChange);
}

// Leaves lifeFullTimestamp alone, unlike AddLife: this life came from waiting, so the moment at
// which all are back does not move.
void PlayerData::RecoverOneLife() {
    if (!GameConst::IsEnablePlayerLife) return;
    life.life += 1;
    SaveLifeData();
    Dispatch(GameConst::Event_LifeChange, std::string("auto_recover"), 1, life.life);
}

void PlayerData::OverUnlimitedLife() {
    if (!GameConst::IsEnablePlayerLife) return;
    life.isUnlimited = false;
    // Back to 0, so the next grant counts from the current time and not from this past end.
    life.unlimitedEndTimestamp = 0;
    SaveLifeData();
    RefreshCountDown();
    Dispatch(GameConst::Event_UnlimitedLifeStateChange);
}

void PlayerData::SaveLifeData() {
    if (auto* s = GameStore::Storage()) s->SetData(GameConst::StorageKey_Player_Life, life.ToJson());
}

// Needed after every change of the stamps made here, so that the countdown follows the new values.
void PlayerData::RefreshCountDown() {
    PlayerLifeCountDownMgr::Instance()->RefreshCountDownTime();
}
