/*
 * Swings a pointer across a bar of multiplier zones and reports the zone under it on every tween
 * update. The zones and the easing curve come from the template, while the multipliers arrive
 * through InitWidget, which must run before StartMovePoint because it sets the ends of the swing.
 * StopPoint freezes the pointer, and with it the last reported value.
 */
#include "game/screens/chest/MulSliderWidget.h"

#include <cmath>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UITweens.h"
#include "framework/core/LogKit.h"

using namespace engine;

namespace {
// "curve": [[time, value, inTangent, outTangent], ...] (tangents may be left out).
void ReadCurve(FieldReader& r, AnimationCurve& out) {
    const nlohmann::json* j = r.Raw("curve");
    if (!j) return;
    auto bad = [&r] { r.Error("curve: expected an array of [time, value, inTangent, outTangent] keys"); };
    if (!j->is_array()) return bad();
    // Keys are gathered aside and assigned at the end, so a malformed entry is reported and leaves
    // the curve as it was, not half read.
    std::vector<Keyframe> keys;
    for (const auto& k : *j) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) return bad();
        for (const auto& n : k)
            if (!n.is_number()) return bad();
        Keyframe key;
        key.time = k[0].get<float>();
        key.value = k[1].get<float>();
        // Two numbers leave the tangents at the key's defaults, four set both; three are refused
        // above.
        if (k.size() == 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        }
        keys.push_back(key);
    }
    out = AnimationCurve(std::move(keys));
}

// "mulSliderDatas": [{"offset": 60, "num": 3, "texts": ["path", ...]}, ...]
void ReadZones(FieldReader& r, std::vector<MulSliderWidget::MulSliderData>& out) {
    const nlohmann::json* j = r.Raw("mulSliderDatas");
    if (!j) return;
    if (!j->is_array()) {
        r.Error("mulSliderDatas: expected an array of zones");
        return;
    }
    // Sized once: the zones' label references are filled in later, into these very elements.
    out.assign(j->size(), {});
    for (size_t i = 0; i < j->size(); ++i) {
        // Each zone gets its own reader with its index in the name, so an error points to the
        // exact entry.
        FieldReader zone((*j)[i], r.context(), r.owner(),
                         "MulSliderWidget.mulSliderDatas[" + std::to_string(i) + "]");
        zone.Read("offset", out[i].offset);
        zone.Read("num", out[i].num);
        zone.ReadRefList("texts", out[i].texts);
    }
}
} // namespace

VT_REGISTER_COMPONENT(MulSliderWidget, [](FieldReader& r, MulSliderWidget& c) {
    ReadZones(r, c.mulSliderDatas);
    r.ReadRef("rectPoint", c.rectPoint);
    ReadCurve(r, c.curve);
    r.Read("duration", c.duration);
})

void MulSliderWidget::InitWidget(const std::vector<int>& muls, std::function<void(int)> onUpdateAction) {
    if (!_rect) _rect = dynamic_cast<RectTransform*>(transform());
    // Zones the list does not reach stay at x1.
    for (MulSliderData& zone : mulSliderDatas)
        zone.mul = 1;
    for (size_t i = 0; i < muls.size(); ++i) {
        for (MulSliderData& zone : mulSliderDatas) {
            // A zone's num is an index into the list, not a multiplier: with {2, 3, 5}, the zone
            // whose num is 1 shows x3. The first zone with a matching num takes the value, and
            // anything below 1 becomes 1.
            if (zone.num != static_cast<int>(i)) continue;
            zone.mul = muls[i] >= 1 ? muls[i] : 1;
            break;
        }
    }
    for (MulSliderData& zone : mulSliderDatas)
        for (auto& label : zone.texts)
            if (Text* t = label.Get()) t->SetText("x" + std::to_string(zone.mul));
    _onUpdateAction = std::move(onUpdateAction);
    const float w = _rect ? _rect->rect().width : 0.f;
    // The ends mirror each other around the bar's centre, each EndInset short of the edge. A bar
    // 600 wide gives EndInset - 300 and 300 - EndInset.
    _pointStartX = EndInset - w / 2;
    _pointEndX = w / 2 - EndInset;
    if (RectTransform* point = rectPoint.Get()) {
        // An old swing would move the pointer away again, so it is killed before the pointer
        // returns to the start.
        DOKill(point);
        point->SetAnchoredPosition({_pointStartX, point->anchoredPosition().y});
    }
}

void MulSliderWidget::StartMovePoint() {
    RectTransform* point = rectPoint.Get();
    if (!point) return;
    // Calling this twice must not leave two tweens pulling at the same pointer.
    DOKill(point);
    if (!(duration > 0)) {
        // A pass of no length would loop without end inside one frame.
        LogKit::E("MulSliderWidget: the pointer's pass needs a duration above 0");
        return;
    }
    Ref<MulSliderWidget> self(this);
    // Endless back and forth, with duration as the time of one pass. The swing starts from the
    // pointer's current place, which is why InitWidget moves it to the left end first.
    Tween swing = DOAnchorPosX(point, _pointEndX, duration).SetLoops(-1, LoopType::Yoyo).OnUpdate([self] {
        if (MulSliderWidget* w = self.Get()) w->UpdateSliderMul();
    });
    // An empty curve leaves the tween its default easing.
    if (curve.length() > 0) swing.SetEase(curve);
}

void MulSliderWidget::StopPoint() {
    if (RectTransform* point = rectPoint.Get()) DOKill(point);
}

void MulSliderWidget::UpdateSliderMul() {
    RectTransform* point = rectPoint.Get();
    if (!point) return;
    // Distance from the centre, so one zone entry covers both sides of the bar.
    const float x = std::fabs(point->anchoredPosition().x);
    for (const MulSliderData& zone : mulSliderDatas) {
        // The first zone that reaches far enough wins, so the list must run from the smallest
        // offset to the largest. With offsets 60 and 150, a pointer at -100 passes over the first
        // and takes the second. Beyond the last offset nothing is reported and the previous
        // multiplier stands.
        if (zone.offset < x) continue;
        _mul = zone.mul;
        if (_onUpdateAction) _onUpdateAction(_mul);
        return;
    }
}
