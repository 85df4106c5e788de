// Base of the settings-list rows: an optional icon, label and background, and the child positions
// recorded when the row wakes so the row can be mirrored for right-to-left layouts (the mirroring
// exists for such languages but nothing switches it on). A row knows nothing of events or records;
// its owner wires callbacks.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class FieldReader;
class Sprite;
} // namespace engine

class UISettingItemBase : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> _iconTrans;
    engine::Ref<engine::Text> _txtDesc;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::RectTransform> _backgroundRectTransform;

    bool Active() const;
    void SetActive(bool active);
    bool IsShowIcon() const { return _iconTrans.Get() != nullptr && _isShowIcon; }
    void SetIsShowIcon(bool v);
    bool IsRTLLayout = false;

    void InitChildrenPosList();
    // A `dir` of 0 stands for the row's own direction.
    void ResortChildren(int dir, int offset);
    int UpdateLayout(int offset);
    void SetTxtDesc(const std::string& text);
    void SetTxtDescColor(engine::Color color);
    engine::GameObject* GetTextDescObj() const;
    void SetIconImage(std::shared_ptr<engine::Sprite> sprite);
    void SetIconImageColor(engine::Color color);
    engine::Image* GetBackGroundImage() const { return _backgroundImage.Get(); }
    void SetBackGroundRectTransformHeight(float h);
    void SetBackGroundRectTransformWidth(float w);

    virtual void OnResortTxtDesc();
    virtual void Init();
    virtual int UpdateLayout();

    void Awake() override;

    // The template fields of the base, for the rows' registrations.
    static void ReadBaseFields(engine::FieldReader& r, UISettingItemBase& c);

protected:
    int Direction() const { return IsRTLLayout ? -1 : 1; }
    engine::Ref<engine::RectTransform> _rectTransform;
    bool _isShowIcon = false;
    std::vector<std::pair<engine::Ref<engine::Transform>, engine::Vec3>> _childrenPosDict;
    std::vector<std::pair<engine::Ref<engine::Transform>, engine::Ref<engine::RectTransform>>>
        _childrenRectTransformDict;
};
