// The interstitial timer overlay: while switched on, two yellow labels in the top-left corner show
// the seconds of interstitial cool-down left ("AD Time:07.00") and whether an interstitial is ready
// ("Inter Ready:True"). It is a scene singleton that exists only while the switch is on; the switch
// is not stored, so every run starts with the overlay off.
#pragma once
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/ScreenLabels.h"
#include "framework/core/MonoSingleton.h"

class CheatGameInterADShow : public MonoSingleton<CheatGameInterADShow> {
    VT_COMPONENT(CheatGameInterADShow)
public:
    static inline bool IsShowLevelAD = false;
    // On: creates the overlay when it does not exist. Off: destroys it when it exists.
    static void SetLevelADShow(bool show);
    // The overlay while it exists (not pending destruction), else null.
    static CheatGameInterADShow* Current();

    engine::LabelStyle style;
    engine::Rect showRect{0, 0, 200, 100};
    engine::Rect showRect1{0, 100, 200, 100};

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    std::optional<float> AdTime() const { return _adTime; }
    // "AD Time:07.00": at least two integer digits, exactly two decimals.
    static std::string AdTimeText(float seconds);
    static std::string ReadyText(bool ready);

private:
    void OnGUI();
    std::optional<float> _adTime;
    int _guiToken = 0;
};
