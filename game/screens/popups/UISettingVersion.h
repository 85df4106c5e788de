// The settings screen's footer: the version label (a button, used for the hidden debug switch) and
// the privacy and terms links. Each tap calls its callback when the owner has set it.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UISettingVersion : public engine::Behaviour {
    VT_COMPONENT(UISettingVersion)
public:
    engine::Ref<engine::Button> _btnCheating;
    engine::Ref<engine::Button> _btnPrivacy;
    engine::Ref<engine::Button> _btnTerms;
    engine::Ref<engine::Text> _txtVersion;
    engine::Ref<engine::Text> _txtPrivacy;
    engine::Ref<engine::Text> _txtTerms;
    engine::Ref<engine::Text> _txtCenterLine;
    engine::Ref<engine::Image> _backgroundImg;
    std::function<void()> OnClickPrivacy;
    std::function<void()> OnClickTerms;
    std::function<void()> OnClickVersion;

    std::string Version() const;
    void SetVersion(const std::string& text);
    bool Active() const;
    void SetActive(bool active);
    void Init();
    void SetBackground(std::shared_ptr<engine::Sprite> sprite);
    void SetPrivacyContent(const std::string& text);
    void SetTermsContent(const std::string& text);
    void SetPrivacyContentColor(engine::Color color);
    void SetTermsContentColor(engine::Color color);
    void SetVersionContentColor(engine::Color color);
    void SetCenterLineColor(engine::Color color);
    engine::GameObject* GetPrivacyContentObj() const;
    engine::GameObject* GetTermsContentObj() const;
    engine::GameObject* GetCenterLineObj() const;
    void UpdateLayout();
    void UpdateByDevice() {}

    void Awake() override { Init(); }

private:
    bool _listening = false;
};
