// The coin counter of screen headers: shows the value its owner's source gives, re-reads it on coin
// changes when asked to, and counts up smoothly when coins fly into it. It holds no coins: the source
// (the player's wallet) does. Its subscriptions end with RemoveListener or with the counter.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/EPropId.h"

class ButtonAnimation;

class CoinLabelWidget : public engine::Behaviour {
    VT_COMPONENT(CoinLabelWidget)
public:
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtNum;
    engine::Ref<engine::Transform> _transAdd;
    engine::Ref<engine::Button> _btnWidget;

    // `clickAction` may be empty (no action, no press feedback); `playerCoinHandler` gives the value.
    void InitWidget(std::function<void()> clickAction, std::function<int()> playerCoinHandler, bool btnActive,
                    bool isListenerCoinChange);
    void RefreshWidget();
    void RemoveListener();
    // Where coin flights aim: the icon's world position.
    engine::Vec3 GetIconPos() const;
    void SetBtnActive(bool active);

    void OnDestroy() override;

private:
    ButtonAnimation* BtnAnim();
    void OnCoinChange(std::string category, int delta, int total);
    void OnFlyAddItem(EPropId item, float delay, float duration);
    void UpdateToCurrentNum(float delay, float duration);
    int CurrentValue() const;

    std::function<int()> _playerCoinHandler;
    engine::Ref<ButtonAnimation> _btnAnim;
    engine::Tween _countTween;
};
