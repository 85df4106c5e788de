// The chest popup's multiplier bar: a pointer that swings from one end of the bar to the other without
// end, and zones around the bar's centre that each stand for one multiplier of the chest. On every
// step of the swing the first zone (in template order) that covers the pointer reports its multiplier.
// It pays nothing itself; the popup reads the multiplier at the moment of the tap.
//
// A zone that the chest's multiplier list does not reach, or reaches with a value below 1, counts as
// x1, so the bar never offers less than the base coins.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class MulSliderWidget : public engine::Behaviour {
    VT_COMPONENT(MulSliderWidget)
public:
    // One zone: every pointer x (from the bar's centre) with |x| <= offset.
    struct MulSliderData {
        float offset = 0;
        // The index into the chest's multiplier list.
        int num = 0;
        // Filled in by InitWidget.
        int mul = 1;
        std::vector<engine::Ref<engine::Text>> texts;
    };

    // How far inside each end of the bar the pointer turns.
    static constexpr float EndInset = 30.f;

    MulSliderWidget() = default;
    MulSliderWidget(const MulSliderWidget&) = default;

    // Template data: the zones in test order (narrowest first, so the centre wins), the pointer, the
    // ease of one pass and its length in seconds.
    std::vector<MulSliderData> mulSliderDatas;
    engine::Ref<engine::RectTransform> rectPoint;
    engine::AnimationCurve curve;
    float duration = 1.f;

    // Labels the zones with `muls` (zone `num` takes muls[num]) and parks the pointer at its start.
    void InitWidget(const std::vector<int>& muls, std::function<void(int)> onUpdateAction);
    void StartMovePoint();
    void StopPoint();
    // Reads the zone under the pointer; called on every step of the swing.
    void UpdateSliderMul();
    int CurrentMul() const { return _mul; }
    float PointStartX() const { return _pointStartX; }
    float PointEndX() const { return _pointEndX; }

private:
    engine::Ref<engine::RectTransform> _rect;
    float _pointStartX = 0;
    float _pointEndX = 0;
    std::function<void(int)> _onUpdateAction;
    int _mul = 0;
};
