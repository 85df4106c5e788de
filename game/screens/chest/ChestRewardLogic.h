// What the chest reward popup does: opens the chest with its sounds, shows the bar and the buttons,
// and pays out once: the base coins on Claim, or, after a rewarded video, the base coins times the
// multiplier shown at the moment of the tap. The coins fly into the popup's counter, the daily chest
// moves on to its next task, the popup closes and the success screen's queue goes on.
//
// Sound behaviour where the plain steps would go wrong: a video claim pays at least the base coins (no
// multiplier reported yet counts as x1), and only the first claim pays: a video that rewards after a
// claim has started pays nothing more and does not move the success screen's queue a second time.
#pragma once
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/ui/BaseLogic.h"
#include "framework/ui/UIArg.h"

class ChestRewardView;

class ChestRewardLogic : public BaseLogic {
public:
    // The analytics categories of the payout and of the rewarded video.
    static constexpr const char* RewardCategory = "daily_rewarded";
    static constexpr const char* VideoCategory = "dally_rewarded";

    ChestRewardLogic(ChestRewardView* view, const UIArgs& args);
    ~ChestRewardLogic() override;

    void OnBeforeStart() override;
    void OnEnter() override {}
    void OnOpenAnim() override;
    void OnRefresh() override {}
    void OnExit() override {}
    void OnDestroy() override;

    void OnClaimBtnClick();
    void OnADClaimBtnClick();
    void OnMulUpdate(int mul);

    const std::vector<int>& MulArr() const { return _mulArr; }
    int Coin() const { return _coin; }
    int CurrentMul() const { return _currentMul; }
    // True from the first claim that pays on.
    bool IsReceiving() const { return _isReceiving; }
    engine::Vec3 ChestInitPos() const { return _chestInitPos; }
    engine::Vec2 ChestInitSize() const { return _chestInitSize; }
    engine::Vec3 ChestMoveStartPos() const { return _chestMoveStartPos; }
    engine::Vec2 ChestMoveStartSize() const { return _chestMoveStartSize; }

    // The seconds of the opening before the bar and the buttons come in.
    static constexpr float PopupSoundSeconds = 1.1f;
    static constexpr float OpenSoundSeconds = 1.f;

private:
    void Unsubscribe();
    void StartReceive(int mul);
    static engine::Task<void> Show(engine::Ref<ChestRewardView> view);
    static engine::Task<void> ReceiveReward(engine::Ref<ChestRewardView> view, int coin, int mul);

    engine::Ref<ChestRewardView> _rewardView;
    std::vector<int> _mulArr;
    int _coin = 0;
    int _currentMul = 0;
    engine::Vec3 _chestMoveStartPos;
    engine::Vec2 _chestMoveStartSize;
    engine::Vec3 _chestInitPos;
    engine::Vec2 _chestInitSize;
    bool _isReceiving = false;
};
